#pragma once

/** The looks' own colour identifiers, kept in the framework's colour table beside the
    framework's own. The modern and product looks fill them in their constructors; widgets
    and panels read them with findColour (after isColourSpecified under a look that may
    lack them, such as the classic look). */
namespace CustomColourIds
{
enum : int
{
    backgroundColourId = 0x2000000,          // dialog bodies, master section, strips, system page
    panelBackgroundColourId = 0x2000001,     // routing panels, mix masters, system panel, talkback setup
    darkBackgroundColourId = 0x2000002,      // history meter, system-page and mix-master parts
    outlineColourId = 0x2000003,             // frames and outlines
    outlineAltColourId = 0x2000004,          // set only
    stereoRoutingColourId = 0x2000005,       // the stereo routing panel
    secondaryTextColourId = 0x2000006,       // knob scale labels, panel labels
    productTextColourId = 0x2000007,         // the product look only
    linearFaderColourId = 0x2000008,         // the modern look's linear fader
    shadowColourId = 0x2000009,              // knob drop shadow, fader cap shadow
    monitorSectionColourId = 0x200000a,      // monitor section and the rack model's monitor controls
    accentRedColourId = 0x200000b,           // set only
    accentYellowColourId = 0x200000c,        // set only

    meterBackgroundColourId = 0x2000101,     // clip indicator background, meter group background
    meterSegmentColourId = 0x2000102,        // segment lines, cover above the level, clip off
    meterRedColourId = 0x2000103,            // top band; clip indicator when clipping
    meterYellowColourId = 0x2000104,         // middle band
    meterGreenColourId = 0x2000105,          // bottom band

    masterSectionColourId = 0x2000200,
    channelColourBaseId = 0x2000201,         // channel colour n at channelColourBaseId + n, n = 0..4
    numChannelColours = 5,

    productToggleColourId = 0x2000302,       // the product look's toggle

    buttonFrameOffColourId = 0x2001000,      // button frame (toggle off / product look frame fill)
    buttonFrameOnColourId = 0x2001001,       // button frame while the toggle is on

    knobSegmentRingColourId = 0x4000001      // the knob's segment ring
};
} // namespace CustomColourIds
