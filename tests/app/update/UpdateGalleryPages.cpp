// Gallery pages of the firmware dialogues: both bodies of the update dialogue in their
// states, and both bodies of the source chooser.

#include "app/update/FirmwareUpdateDialogueComponent.h"
#include "app/update/ModernFirmwareUpdateComponent.h"
#include "app/update/ModernUpdateSourceComponent.h"
#include "app/update/ReleaseFeed.h"
#include "app/update/UpdateSourceComponent.h"
#include "tests/ui/gallery/Gallery.h"

#include <algorithm>
#include <vector>

namespace
{
/** The chooser asks the release feed for the latest version: none is reachable here. */
void withoutFeed()
{
    auto settings = ReleaseFeed::defaultSettings();
    settings.addresses = { "http://127.0.0.1:9/products.json" };
    settings.feedConnectTimeoutMs = 200;
    settings.feedDeadlineMs = 300;
    ReleaseFeed::setSettings (settings);
}

/** A body's bar draws its own copy of the progress, which its 30 ms clock moves to the body's
    value (at once on its first tick): until that clock has run, every bar is drawn empty. The
    page lets the message loop run until each bar with progress has been drawn anew. */
void letBarsCatchUp (std::initializer_list<FirmwareUpdateBody*> bodies)
{
    std::vector<std::pair<juce::Component*, juce::Image>> waiting;
    for (auto* body : bodies)
        if (body->getProgress() > 0.0)
            for (auto* child : body->getChildren())
                if (dynamic_cast<juce::ProgressBar*> (child) != nullptr)
                    waiting.emplace_back (child, child->createComponentSnapshot (child->getLocalBounds()));

    const auto end = juce::Time::getMillisecondCounter() + 2000;
    while (! waiting.empty() && juce::Time::getMillisecondCounter() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [] (const auto& bar)
        {
            const auto now = bar.first->createComponentSnapshot (bar.first->getLocalBounds());
            for (int y = 0; y < now.getHeight(); ++y)
                for (int x = 0; x < now.getWidth(); ++x)
                    if (now.getPixelAt (x, y) != bar.second.getPixelAt (x, y))
                        return true;
            return false;
        }), waiting.end());
    }
}

template <class Body>
void addFirmwareBodies (gallery::Board& board, int y)
{
    auto& idle = board.add (std::make_unique<Body>(), { 10, y, 400, 300 });
    auto& running = board.add (std::make_unique<Body>(), { 420, y, 400, 300 });
    auto& complete = board.add (std::make_unique<Body>(), { 830, y, 400, 300 });
    auto& failed = board.add (std::make_unique<Body>(), { 1240, y, 400, 300 });
    running.showInitialising();
    running.setProgress (0.6);
    complete.setProgress (1.0);
    complete.showComplete();
    failed.showInitialising();
    failed.showFailed();
    letBarsCatchUp ({ &idle, &running, &complete, &failed });
}
} // namespace

GALLERY_PAGE ("update/firmware-dialogue", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (1650, 660);
    board->caption ("classic: idle, programming 60 %, complete, failed", { 10, 2, 600, 14 });
    addFirmwareBodies<FirmwareUpdateDialogueComponent> (*board, 20);
    board->caption ("modern: idle, programming 60 %, complete, failed", { 10, 330, 600, 14 });
    addFirmwareBodies<ModernFirmwareUpdateComponent> (*board, 350);
    return board;
});

GALLERY_PAGE ("update/source-chooser", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    withoutFeed();
    auto board = std::make_unique<gallery::Board> (830, 340);
    board->caption ("classic and modern, no feed reachable: the file option", { 10, 2, 600, 14 });
    auto& classic = board->add (std::make_unique<UpdateSourceComponent> ("KIV 16", "firmware"), { 10, 20, 400, 300 });
    auto& modern = board->add (std::make_unique<ModernUpdateSourceComponent> ("KIV 16", "firmware"), { 420, 20, 400, 300 });
    classic.getPathEditor().setText ("/home/user/kiv16-4.2.0.bin");
    modern.getPathEditor().setText ("/home/user/kiv16-4.2.0.bin");
    return board;
});
