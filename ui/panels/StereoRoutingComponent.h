#pragma once

#include "models/RoutingModel.h"
#include "ui/panels/MonoRoutingComponent.h"
#include "ui/widgets/IlluminatedButton.h"

#include <functional>
#include <memory>

/** One output pair's routing: a STEREO/MONO switch (a headphones icon on headphone outputs)
    and two rows of source buttons. In stereo one row drives both outputs; in mono the first
    drives the left and the second the right. Everything shown comes from the pair's model. */
class StereoRoutingComponent : public juce::Component,
                               public ModifierKeyButton::Listener,
                               public RoutingModel::Listener
{
public:
    enum Mode
    {
        stereoMode = 0,
        monoMode = 1,
        unknownMode = 2
    };

    static constexpr int stereoHeight = 40, monoHeight = 80;
    static constexpr int leftColumnWidth = 80;

    using HeightCallback = std::function<void (StereoRoutingComponent&, int height)>;

    StereoRoutingComponent (HeightCallback onHeight, RoutingModel& model, const juce::String& name1, const juce::String& name2,
                            int look);
    ~StereoRoutingComponent() override;

    void setMode (int mode);
    int getMode() const noexcept { return mode; }
    int getPreferredHeight() const noexcept { return preferredHeight; }

    RoutingModel& getModel() const noexcept { return model; }
    IlluminatedButton* getModeSwitch() const noexcept { return modeSwitch.get(); }
    juce::Component* getIcon() const noexcept { return icon.get(); }
    MonoRoutingComponent& getRow (int row) const noexcept { return row == 0 ? *firstRow : *secondRow; }

    void routingChanged (RoutingModel* model) override;
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sourceChosen (MonoRoutingComponent& row, const QoroTypes::RoutingSource& source);

    HeightCallback onHeight;
    RoutingModel& model;
    const juce::String name1, name2;
    const int look;
    int mode = unknownMode;
    int preferredHeight = stereoHeight;
    std::unique_ptr<IlluminatedButton> modeSwitch;
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<MonoRoutingComponent> firstRow, secondRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoRoutingComponent)
};
