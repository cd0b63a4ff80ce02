#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The application's command identifiers, one list for every target that registers,
    describes or performs them: the window manager, the window contents and panels, the
    device object and the product definitions. */
namespace CommandIds
{
enum : juce::CommandID
{
    open = 0x20002,
    close = 0x20003,
    quit = 0x20004,
    save = 0x20005,

    showAnalogueInputs = 0x20009,
    showDigitalInputs = 0x2000A,
    showDawReturns = 0x2000B,

    showWindow0 = 0x2000D,
    checkForUpdates = 0x2000E,
    openManual = 0x2000F,
    visitTessmarKnowledgeBase = 0x20010,
    visitProductKnowledgeBase = 0x20011,
    about = 0x20012,

    // Driver buffer sizes: 16 << (id - bufferSize16) samples, 8192 is never registered.
    bufferSize16 = 0x2001A,
    bufferSize4096 = 0x20022,
    bufferSize8192 = 0x20023,

    // Sample rates 44.1, 48, 88.2 and 96 kHz.
    sampleRate44k1 = 0x20030,
    sampleRate48k = 0x20031,
    sampleRate88k2 = 0x20032,
    sampleRate96k = 0x20033,

    storeStandaloneState = 0x20034,
    classicLook = 0x20035,
    modernLook = 0x20036,
    softwareMixerMode = 0x20037,
    restoreState = 0x20038,

    clockInternal = 0x20039,
    clockOptical1 = 0x2003A,
    clockOptical2 = 0x2003B,

    // Loop-back sources: the direct pairs 1+2 to 9+10, the last optical pair, the main
    // mix and the cue mixes A to D.
    loopBackDirect1 = 0x2003C,
    loopBackDirect3 = 0x2003D,
    loopBackDirect5 = 0x2003E,
    loopBackDirect7 = 0x2003F,
    loopBackDirect9 = 0x20040,
    loopBackOptical = 0x20041,
    loopBackMainMix = 0x20042,
    loopBackCueA = 0x20043,
    loopBackCueB = 0x20044,
    loopBackCueC = 0x20045,
    loopBackCueD = 0x20046,

    showWindow2 = 0x20047,
    showWindow1 = 0x20048,
    showMicPreControls = 0x20049,
    enableArtistMix = 0x2004A,
    registerProduct = 0x2004B
};
} // namespace CommandIds
