/*
 * Maps each monitor function to a selector and a value format, then lets the unit build and send
 * the request. The format is part of the device's protocol: switches go as flags, choices as
 * bytes, levels as decibels and key functions as words. A null unit is replaced by target, so the
 * methods here use its result without a check. Nothing is cached, so a getter asks the unit each
 * time.
 */
#include "device/UacXUTessmarMonitorController.h"

namespace UacLib
{
using MC = UacXUTessmarMonitorController;
using Unit = const UacExtensionUnit*;

int MC::getMono (Unit u, bool& on) const            { return target (u).getFlagControl (monoControl, 0, on); }
int MC::setMono (Unit u, bool on) const             { return target (u).setFlagControl (monoControl, 0, on); }
// Passes the mode on as given, without narrowing it to its range here.
int MC::setMonoMode (Unit u, int mode) const        { return target (u).setByteControl (monoModeControl, 0, mode); }
int MC::getPolarity (Unit u, bool& on) const        { return target (u).getFlagControl (polarityControl, 0, on); }
int MC::setPolarity (Unit u, bool on) const         { return target (u).setFlagControl (polarityControl, 0, on); }
int MC::getCut (Unit u, bool& on) const             { return target (u).getFlagControl (cutControl, 0, on); }
int MC::setCut (Unit u, bool on) const              { return target (u).setFlagControl (cutControl, 0, on); }
int MC::getDim (Unit u, bool& on) const             { return target (u).getFlagControl (dimControl, 0, on); }
int MC::setDim (Unit u, bool on) const              { return target (u).setFlagControl (dimControl, 0, on); }
// This class has no getter for the attenuation, so a caller that needs it later has to keep it.
int MC::setDimAttenuation (Unit u, double dB) const { return target (u).setDecibelControl (dimAttenuationControl, 0, dB); }
int MC::getTalkback (Unit u, bool& on) const        { return target (u).getFlagControl (talkbackControl, 0, on); }
int MC::setTalkback (Unit u, bool on) const         { return target (u).setFlagControl (talkbackControl, 0, on); }
int MC::setTalkbackInput (Unit u, int input) const  { return target (u).setByteControl (talkbackInputControl, 0, input); }
int MC::getMonitorOutput (Unit u, int& out) const   { return target (u).getByteControl (monitorOutputControl, 0, out); }
int MC::setMonitorOutput (Unit u, int out) const    { return target (u).setByteControl (monitorOutputControl, 0, out); }
// The key number takes the channel's place, so each key holds its own function.
int MC::setFunctionKey (Unit u, int key, int function) const { return target (u).setWordControl (functionKeyControl, key, function); }
int MC::getLevel (Unit u, double& dB) const         { return target (u).getDecibelControl (levelControl, 0, dB); }
int MC::setSource (Unit u, int source) const        { return target (u).setByteControl (sourceControl, 0, source); }
// The output number takes the channel's place, giving each output its own trim.
int MC::setAltMonitorTrim (Unit u, int output, double dB) const { return target (u).setDecibelControl (altMonitorTrimControl, output, dB); }

int MC::storeStandaloneState (Unit u) const
{
    // The payload is the same on every call; sizeof keeps the length sent in step with the array.
    const uint8_t zeros[4] = {};
    return target (u).setControl (UacDescriptor::requestCur, storeStandaloneStateControl, 0, zeros, sizeof (zeros));
}

int MC::getSoftwareMixerMode (Unit u, bool& on) const { return target (u).getFlagControl (softwareMixerModeControl, 0, on); }
int MC::setSoftwareMixerMode (Unit u, bool on) const  { return target (u).setFlagControl (softwareMixerModeControl, 0, on); }
} // namespace UacLib
