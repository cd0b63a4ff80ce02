/*
 * Listens for the system's sleep signal over D-Bus and holds sleep back until the owner's handler
 * has run. A Bus owns the connection and a thread with a main loop; its signals go through
 * deliver(), which posts to the message thread, where handle() calls the handlers and releases or
 * retakes the inhibitor. The inhibitor descriptor is thus used from both threads and is atomic. A
 * shared token, cleared when the object is destroyed, makes calls still queued do nothing.
 */
#include "platform/power/PowerEvents.h"

#include "platform/DebugOutput.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <atomic>
#include <thread>
#include <unistd.h>

namespace platform
{
namespace
{
constexpr const char* login1 = "org.freedesktop.login1";
constexpr const char* login1Path = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
} // namespace

/** The system-bus connection on its own thread with its own main context. */
class PowerEvents::Bus
{
public:
    explicit Bus (std::function<void (bool)> onSignal) : signal (std::move (onSignal))
    {
        GError* error = nullptr;
        auto* address = g_dbus_address_get_for_bus_sync (G_BUS_TYPE_SYSTEM, nullptr, &error);
        if (address != nullptr)
        {
            connection = g_dbus_connection_new_for_address_sync (
                address, (GDBusConnectionFlags) (G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
            g_free (address);
        }

        // On failure no context, loop or thread is made, and the destructor and takeInhibitor()
        // check for that.
        if (connection == nullptr)
        {
            DebugOutput::write (std::string ("Power events: no system bus (") + (error != nullptr ? error->message : "unknown") + ")");
            if (error != nullptr)
                g_error_free (error);
            return;
        }

        // With its own context the signals are dispatched on the Bus thread, whatever runs the
        // default context.
        context = g_main_context_new();
        loop = g_main_loop_new (context, FALSE);
        thread = std::thread ([this] { run(); });
    }

    ~Bus()
    {
        if (loop != nullptr)
        {
            g_main_loop_quit (loop);
            // The quit must be seen by a loop that may be waiting.
            g_main_context_wakeup (context);
        }

        if (thread.joinable())
            thread.join();

        // Only after the join, since run() takes an inhibitor itself; the connection and loop it
        // uses must outlive it as well.
        releaseInhibitor();

        if (connection != nullptr)
        {
            g_dbus_connection_close_sync (connection, nullptr, nullptr);
            g_object_unref (connection);
        }
        if (loop != nullptr)
            g_main_loop_unref (loop);
        if (context != nullptr)
            g_main_context_unref (context);
    }

    bool isConnected() const { return connection != nullptr; }

    /** Asks logind for a "delay" sleep inhibitor; without one the system does not wait. */
    void takeInhibitor()
    {
        if (connection == nullptr || inhibitorFd.load() >= 0)
            return;

        GUnixFDList* fds = nullptr;
        GError* error = nullptr;
        auto* reply = g_dbus_connection_call_with_unix_fd_list_sync (
            connection, login1, login1Path, managerInterface, "Inhibit",
            g_variant_new ("(ssss)", "sleep", "KIV", "Saving the interface's state", "delay"),
            G_VARIANT_TYPE ("(h)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &fds, nullptr, &error);

        if (reply == nullptr)
        {
            DebugOutput::write (std::string ("Power events: no sleep inhibitor (") + (error != nullptr ? error->message : "unknown") + ")");
            if (error != nullptr)
                g_error_free (error);
            return;
        }

        gint32 index = -1;
        // The reply carries an index into the descriptor list, not a descriptor.
        g_variant_get (reply, "(h)", &index);
        if (fds != nullptr)
        {
            // This returns a duplicate, which stays open when the list is freed; a failure gives
            // -1, the value for no inhibitor.
            inhibitorFd = g_unix_fd_list_get (fds, index, nullptr);
            g_object_unref (fds);
        }
        g_variant_unref (reply);
    }

    void releaseInhibitor()
    {
        // Closing the descriptor is what ends the delay. The exchange hands it to one caller
        // alone, so two releases cannot close it twice.
        const auto fd = inhibitorFd.exchange (-1);
        if (fd >= 0)
            ::close (fd);
    }

private:
    void run()
    {
        // Must come before the subscription, which delivers to the context that is the thread's
        // default when it is made.
        g_main_context_push_thread_default (context);

        const auto subscription = g_dbus_connection_signal_subscribe (
            connection, login1, managerInterface, "PrepareForSleep", login1Path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [] (GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters, gpointer user)
            {
                gboolean start = FALSE;
                g_variant_get (parameters, "(b)", &start);
                static_cast<Bus*> (user)->signal (start != FALSE);
            },
            this, nullptr);

        // Taken once the subscription is in place, so that the signal that leads to its release is
        // being listened for.
        takeInhibitor();
        g_main_loop_run (loop);

        g_dbus_connection_signal_unsubscribe (connection, subscription);
        g_main_context_pop_thread_default (context);
    }

    std::function<void (bool)> signal;
    GDBusConnection* connection = nullptr;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread thread;
    std::atomic<int> inhibitorFd { -1 };
};

PowerEvents::PowerEvents (std::function<void()> sleep, std::function<void()> wake)
    : onSleep (std::move (sleep)), onWake (std::move (wake)), self (std::make_shared<PowerEvents*> (this))
{
    // Created last: its thread may call deliver() at once, which needs self.
    bus = std::make_unique<Bus> ([this] (bool goingToSleep) { deliver (goingToSleep); });
}

PowerEvents::~PowerEvents()
{
    *self = nullptr;
    // A signal may still reach deliver() until this joins the thread; what it posts then finds the
    // token null or gone.
    bus.reset();
}

bool PowerEvents::isListening() const
{
    return bus != nullptr && bus->isConnected();
}

void PowerEvents::deliver (bool goingToSleep)
{
    // Any thread; the weak token stops a call that arrives after this object has gone.
    juce::MessageManager::callAsync ([weak = std::weak_ptr<PowerEvents*> (self), goingToSleep]
    {
        if (auto alive = weak.lock(); alive != nullptr && *alive != nullptr)
            (*alive)->handle (goingToSleep);
    });
}

void PowerEvents::handle (bool goingToSleep)
{
    if (goingToSleep)
    {
        if (onSleep)
            onSleep();
        // The state is saved: the system may sleep now.
        if (bus != nullptr)
            bus->releaseInhibitor();
    }
    else
    {
        // Retaken before onWake runs, so a new sleep during the handler is delayed too; the call
        // can block the message thread for up to about 2 seconds.
        if (bus != nullptr)
            bus->takeInhibitor();
        if (onWake)
            onWake();
    }
}
} // namespace platform
