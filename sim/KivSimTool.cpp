#include "sim/KivSimTool.h"

#include "sim/KivSimDriverApi.h"
#include "sim/KivSimHooks.h"
#include "sim/SimStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kivsim
{
namespace
{
/** "0x" and one to four hexadecimal digits. */
bool parseRelease (const std::string& text, int32_t& release)
{
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;

    char* end = nullptr;
    const auto value = std::strtol (text.c_str() + 2, &end, 16);
    if (*end != 0 || text[2] == '-' || text[2] == '+' || text[2] == ' ')
        return false;

    release = (int32_t) value;
    return true;
}

std::vector<KivSimInterface> plugged()
{
    std::vector<KivSimInterface> interfaces (kivsim_list (nullptr, 0));
    interfaces.resize (std::min<size_t> (interfaces.size(), kivsim_list (interfaces.data(), (uint32_t) interfaces.size())));
    return interfaces;
}

std::string describe (const KivSimInterface& i)
{
    char line[160];
    std::snprintf (line, sizeof (line), "%s %s 0x%04X %u", i.model, i.serial, i.release, i.connectionId);
    return line;
}
} // namespace

KivSimTool::KivSimTool (std::ostream& o, std::ostream& e)
    : out (o), err (e)
{
}

const std::vector<KivSimTool::Command>& KivSimTool::commands()
{
    static const std::vector<Command> table {
        { "plug", "plug kiv4|kiv8|kiv16 [--serial S] [--release 0xNNNN]",
          "plug in a simulated interface and print it as 'list' does", &KivSimTool::plug },
        { "unplug", "unplug <serial>|--all", "unplug one interface, or all of them", &KivSimTool::unplug },
        { "list", "list", "one line per plugged-in interface: model, serial, release, connection id", &KivSimTool::list },
        { "help", "help", "show this text", &KivSimTool::help },
    };
    return table;
}

int KivSimTool::run (const Arguments& args)
{
    if (args.empty())
        return usageError ("no command given");

    for (auto& c : commands())
        if (args[0] == c.name)
            return (this->*c.handler) (Arguments (args.begin() + 1, args.end()));

    if (args[0] == "--help" || args[0] == "-h")
        return help ({});

    return usageError ("unknown command '" + args[0] + "'");
}

void KivSimTool::printUsage (std::ostream& s) const
{
    s << "usage: kiv-sim <command> [arguments]\n\n";
    for (auto& c : commands())
        s << "  kiv-sim " << c.synopsis << "\n      " << c.description << "\n";
    s << "\nThe simulation folder is $KIV_SIM_DIR, else ${XDG_RUNTIME_DIR:-/tmp}/kiv-sim-<uid>.\n";
}

int KivSimTool::usageError (const std::string& message)
{
    err << "kiv-sim: " << message << "\n\n";
    printUsage (err);
    return exitUsage;
}

int KivSimTool::failed (const std::string& message)
{
    err << "kiv-sim: " << message << "\n";
    return exitFailed;
}

int KivSimTool::help (const Arguments& args)
{
    if (! args.empty())
        return usageError ("'help' takes no arguments");

    printUsage (out);
    return 0;
}

int KivSimTool::plug (const Arguments& args)
{
    if (args.empty())
        return usageError ("'plug' needs a model: kiv4, kiv8 or kiv16");

    const auto& model = args[0];

    std::string serial;
    int32_t release = KIVSIM_DEFAULT_RELEASE;

    for (size_t i = 1; i < args.size(); i += 2)
    {
        const auto& option = args[i];
        if (option != "--serial" && option != "--release")
            return usageError ("unknown option '" + option + "'");
        if (i + 1 >= args.size())
            return usageError (option + " needs a value");

        const auto& value = args[i + 1];
        if (option == "--serial")
        {
            if (value.empty())
                return usageError ("--serial needs a value");
            serial = value;
        }
        else if (! parseRelease (value, release))
        {
            return usageError ("--release takes 0x and up to four hexadecimal digits, not '" + value + "'");
        }
    }

    uint32_t status = 0;
    const auto connection = kivsim_plug (model.c_str(), serial.c_str(), release, &status);
    if (status == SimStatus::unknownModel)
        return usageError ("unknown model '" + model + "' (kiv4, kiv8 or kiv16)");
    if (connection == 0)
        return failed (std::string ("cannot plug in: ") + TUSBAUDIO_StatusCodeStringA (status));

    for (auto& i : plugged())
        if (i.connectionId == connection)
            out << describe (i) << "\n";

    return 0;
}

int KivSimTool::unplug (const Arguments& args)
{
    if (args.size() != 1)
        return usageError ("'unplug' takes one serial number or --all");

    if (args[0] == "--all")
    {
        out << "unplugged " << kivsim_unplug_all() << "\n";
        return 0;
    }

    if (! args[0].empty() && args[0][0] == '-')
        return usageError ("unknown option '" + args[0] + "'");

    if (kivsim_unplug (args[0].c_str()) == 0)
        return failed ("no interface with serial number '" + args[0] + "' is plugged in");

    return 0;
}

int KivSimTool::list (const Arguments& args)
{
    if (! args.empty())
        return usageError ("'list' takes no arguments");

    for (auto& i : plugged())
        out << describe (i) << "\n";

    return 0;
}
} // namespace kivsim
