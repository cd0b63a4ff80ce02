/*
 * Turns one command line into calls on the simulated driver's kivsim functions and prints the
 * outcome. run() looks up the first argument in a static table and hands the remaining arguments
 * to that row's handler, which checks them, makes its calls and returns the exit status. Control
 * values pass between text and little-endian bytes through parseValue and formatValue, guided by
 * the encoding and width in the control's KivSimControlInfo. The tool keeps nothing between
 * commands but its two output streams, so a handler that needs an interface's model looks it up
 * again by serial number.
 */
#include "sim/KivSimTool.h"

#include "sim/KivSimDriverApi.h"
#include "sim/KivSimHooks.h"
#include "sim/SimDriverState.h"
#include "sim/SimStatus.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kivsim
{
namespace
{
/** "0x" and one to four hexadecimal digits. */
bool parseRelease (const std::string& text, int32_t& release)
{
    // Three to six characters leave one to four after the prefix, so the value cannot go above
    // 0xFFFF and the cast below loses nothing.
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;

    char* end = nullptr;
    const auto value = std::strtol (text.c_str() + 2, &end, 16);
    // strtol itself accepts a sign or a leading blank, so "0x-1" would be read as -1 if the first
    // character were not checked. release is written only after this test has passed.
    if (*end != 0 || text[2] == '-' || text[2] == '+' || text[2] == ' ')
        return false;

    release = (int32_t) value;
    return true;
}

// Asks for the count first and then fetches that many entries. The list can change between the two
// calls because other runs of the tool share it.
std::vector<KivSimInterface> plugged()
{
    std::vector<KivSimInterface> interfaces (kivsim_list (nullptr, 0));
    // Keeps the smaller of the two counts: with 3 counted and 2 then reported the last entry is
    // dropped, and with 4 reported the size stays at the 3 that there was room for.
    interfaces.resize (std::min<size_t> (interfaces.size(), kivsim_list (interfaces.data(), (uint32_t) interfaces.size())));
    return interfaces;
}

// The single line format that 'plug' and 'list' both print, so a script can read either output in
// the same way. snprintf cuts a line that would not fit in the buffer.
std::string describe (const KivSimInterface& i)
{
    char line[160];
    std::snprintf (line, sizeof (line), "%s %s 0x%04X %u", i.model, i.serial, i.release, i.connectionId);
    return line;
}
/** A whole decimal or 0x-hexadecimal number within [lowest, highest]. */
bool parseInteger (const std::string& text, long long lowest, long long highest, long long& value)
{
    // strtoll skips leading white space, so it has to be refused here. An empty text would
    // otherwise leave end at the terminator and pass as 0.
    if (text.empty() || std::isspace ((unsigned char) text[0]))
        return false;

    // strtoll reports overflow only through errno and does not reset it on success, so an old
    // error must be cleared first.
    errno = 0;
    char* end = nullptr;
    // Base 0 takes the base from the prefix, so "16" and "0x10" both give 16. value is overwritten
    // even when the result is false.
    value = std::strtoll (text.c_str(), &end, 0);
    return errno == 0 && *end == 0 && value >= lowest && value <= highest;
}

// Reads one field of a fault pattern: '*' becomes KIVSIM_ANY, anything else must be a number from
// 0 to 255. 'fail' uses it for entity, selector and channel alike.
bool parseChannelOrAny (const std::string& text, int& value)
{
    long long v = 0;
    if (text == "*")
        value = KIVSIM_ANY;
    else if (parseInteger (text, 0, 255, v))
        value = (int) v;
    else
        return false;
    return true;
}

// Reads the optional tail of a fault command, where at is the index at which "--count" would
// stand. With at 5, five arguments mean every request, seven ending in "--count 3" mean the next
// three, and six are refused because the number is absent. A count of 0 cannot be typed.
bool parseCount (const std::vector<std::string>& args, size_t at, int32_t& count)
{
    long long v = 0;
    if (args.size() == at)
        count = KIVSIM_EVERY;
    else if (args.size() == at + 2 && args[at] == "--count" && parseInteger (args[at + 1], 1, INT32_MAX, v))
        count = (int32_t) v;
    else
        return false;
    return true;
}

// Gives the driver API's own text for a status, so the tool needs no list of messages.
const char* statusText (uint32_t status)
{
    return TUSBAUDIO_StatusCodeStringA (status);
}

/** The model of a plugged interface; empty when none has that serial number. */
std::string modelOf (const std::string& serial)
{
    for (auto& i : plugged())
        if (serial == i.serial)
            return i.model;
    return {};
}

// Sizes the vector with a first call that only counts, then fills it. The table depends on the
// model alone, not on the plugged interface.
std::vector<KivSimControlInfo> controlsOf (const std::string& model)
{
    std::vector<KivSimControlInfo> all (kivsim_controls (model.c_str(), nullptr, 0));
    all.resize (kivsim_controls (model.c_str(), all.data(), (uint32_t) all.size()));
    return all;
}

// Joins width bytes, lowest first, by starting at the last one: 34 12 gives 0x1234. Widths below 8
// are not sign-extended, so callers that want a signed value cast the result to the narrower type.
int64_t little (const uint8_t* b, unsigned width)
{
    uint64_t v = 0;
    for (unsigned i = width; i-- > 0;)
        v = v << 8 | b[i];
    return (int64_t) v;
}

// The reverse of parseValue. b must hold at least the bytes that the encoding reads, which callers
// ensure by sizing it to the control's width.
std::string formatValue (const KivSimControlInfo& c, const std::vector<uint8_t>& b)
{
    char text[64];
    switch (c.encoding)
    {
        case KIVSIM_ENCODING_S16:
        case KIVSIM_ENCODING_DB16:
        {
            // The cast restores the sign. Decibel values are in steps of 1/256 dB: bytes 80 FE are
            // 0xFE80, which is -384 and prints as -1.50dB.
            const auto v = (int16_t) little (b.data(), 2);
            if (c.encoding == KIVSIM_ENCODING_S16)
                return std::to_string (v);
            std::snprintf (text, sizeof (text), "%.2fdB", v / 256.0);
            return text;
        }
        case KIVSIM_ENCODING_S32: return std::to_string ((int32_t) little (b.data(), 4));
        case KIVSIM_ENCODING_F32:
        {
            // Copied with memcpy because the byte vector holds no float object that could be read
            // through a cast pointer.
            float f = 0;
            std::memcpy (&f, b.data(), sizeof (f));
            std::snprintf (text, sizeof (text), "%g", (double) f);
            return text;
        }
        case KIVSIM_ENCODING_TEXT:
            // strnlen stops at the first zero byte or at the end of the field, so text that fills
            // the field without a terminator is not read past its end.
            return "\"" + std::string (reinterpret_cast<const char*> (b.data()), strnlen (reinterpret_cast<const char*> (b.data()), b.size())) + "\"";
        default:
            // Flags, U8 and the remaining encodings print as unsigned numbers, so a U8 that was
            // set as -1 is shown as 255.
            return std::to_string (little (b.data(), c.width));
    }
}

/** The bytes of a value typed for this control; false when it is not one. */
bool parseValue (const KivSimControlInfo& c, const std::string& text, std::vector<uint8_t>& bytes)
{
    long long v = 0;
    double d = 0;
    char* end = nullptr;

    switch (c.encoding)
    {
        case KIVSIM_ENCODING_TEXT:
            // One byte is kept for the terminator, so a width of 16 takes up to 15 characters. The
            // result is as long as the text plus that byte and may be shorter than the width.
            if (text.size() + 1 > c.width)
                return false;
            bytes.assign (text.begin(), text.end());
            bytes.push_back (0);
            return true;
        case KIVSIM_ENCODING_DB16:
        case KIVSIM_ENCODING_F32:
        {
            auto number = text;
            // The unit is optional: "-3.5dB" and "-3.5" mean the same. A bare "dB" is left as it
            // is and then fails as a number.
            if (number.size() > 2 && (number.compare (number.size() - 2, 2, "dB") == 0))
                number.resize (number.size() - 2);
            errno = 0;
            d = std::strtod (number.c_str(), &end);
            // An empty text would leave end at the terminator, so it is tested by itself. isfinite
            // refuses "inf" and "nan", which strtod accepts.
            if (number.empty() || *end != 0 || errno != 0 || ! std::isfinite (d))
                return false;
            if (c.encoding == KIVSIM_ENCODING_F32)
            {
                const float f = (float) d;
                bytes.resize (4);
                std::memcpy (bytes.data(), &f, 4);
                return true;
            }
            // Checked before the conversion because the scaled value must fit in 16 bits: -128 dB
            // is the lowest, and 128 dB is just too high.
            if (d * 256 < -32768 || d * 256 > 32767)
                return false;
            // The cast drops the fraction towards zero. -3.5 gives -896, which is stored as the
            // bytes 80 FC.
            v = (long long) (d * 256);
            break;
        }
        case KIVSIM_ENCODING_FLAG:
            // Besides the two words a flag takes any byte value, so a control can also be given
            // something other than 0 or 1.
            if (text == "on" || text == "off")
                v = text == "on" ? 1 : 0;
            else if (! parseInteger (text, 0, 255, v))
                return false;
            break;
        case KIVSIM_ENCODING_U8:
            // Signed and unsigned spellings of the same byte are both accepted: -1 and 255 are
            // stored as FF. The 16-bit and 32-bit cases below follow the same rule.
            if (! parseInteger (text, -128, 255, v))
                return false;
            break;
        case KIVSIM_ENCODING_S16:
            if (! parseInteger (text, -32768, 65535, v))
                return false;
            break;
        default:
            if (! parseInteger (text, INT32_MIN, UINT32_MAX, v))
                return false;
            break;
    }

    // Writes the low bytes first. The unsigned cast gives a negative number its two's complement
    // pattern, so -2 in two bytes becomes FE FF.
    bytes.resize (c.width);
    for (unsigned i = 0; i < c.width; ++i)
        bytes[i] = (uint8_t) ((unsigned long long) v >> (8 * i));
    return true;
}
} // namespace

// Both streams are kept as references and must outlive the tool.
KivSimTool::KivSimTool (std::ostream& o, std::ostream& e)
    : out (o), err (e)
{
}

// The table drives both dispatch and the help text, so a new command needs a row here and a
// handler. Rows appear in the help in this order. It is built on the first call and shared by all
// instances.
const std::vector<KivSimTool::Command>& KivSimTool::commands()
{
    static const std::vector<Command> table {
        { "plug", "plug kiv4|kiv8|kiv16 [--serial S] [--release 0xNNNN]",
          "plug in a simulated interface and print it as 'list' does", &KivSimTool::plug },
        { "unplug", "unplug <serial>|--all", "unplug one interface, or all of them", &KivSimTool::unplug },
        { "list", "list", "one line per plugged-in interface: model, serial, release, connection id", &KivSimTool::list },
        { "controls", "controls <serial>", "every control of the interface with its values", &KivSimTool::controls },
        { "get", "get <serial> <entity> <selector> <channel>", "print one control's value", &KivSimTool::get },
        { "set", "set <serial> <entity> <selector> <channel> <value>",
          "set a control as the front panel does: flags 0 or 1, decibel controls in dB (-3.5), text as it is",
          &KivSimTool::set },
        { "clock", "clock <serial> <clock-id> <rate>|invalid",
          "an external clock appears at a rate (Hz), or goes invalid", &KivSimTool::clock },
        { "level", "level <serial> in|out <channel> <word>",
          "hold the meters and set one level word (0 to 65535) of the mixer", &KivSimTool::level },
        { "clip", "clip <serial> in|out <channel> on|off", "hold the meters and set one clip flag of the mixer", &KivSimTool::clip },
        { "moving", "moving <serial>", "let the meters move again", &KivSimTool::moving },
        { "fail", "fail <serial> get|set|any <entity> <selector> <channel> [--count N] | fail <serial> --clear",
          "make matching class requests fail: every one, or the next N; '*' matches anything", &KivSimTool::fail },
        { "fail-call", "fail-call <entry point> [--count N|--clear]",
          "make a driver-level call (e.g. SetSampleRate) fail: every call, the next N, or no more", &KivSimTool::failCall },
        { "buffer-sizes", "buffer-sizes [size...]", "set the ASIO buffer sizes the driver lists", &KivSimTool::bufferSizes },
        { "latency", "latency [microseconds]",
          "make every class request take this long (0: at once, the default); without a number, print it", &KivSimTool::latency },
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

    // The option spellings are not table rows and so stay out of the help text. Anything after
    // them is ignored, while the 'help' command refuses extra arguments.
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

// For a command line that is wrong in itself: the message is followed by the whole help text on
// the error stream and the status is 2. Handlers return its result directly.
int KivSimTool::usageError (const std::string& message)
{
    err << "kiv-sim: " << message << "\n\n";
    printUsage (err);
    return exitUsage;
}

// For a well-formed command that could not be carried out: only the message is printed, and the
// status is 1.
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

    // Options come in pairs of name and value, hence the step of 2. If one is given twice, the
    // last value wins.
    for (size_t i = 1; i < args.size(); i += 2)
    {
        const auto& option = args[i];
        if (option != "--serial" && option != "--release")
            return usageError ("unknown option '" + option + "'");
        // The name is checked before the value, so an unknown last option is reported as unknown
        // and not as lacking a value.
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
    // A model the driver does not know is a typing mistake and gives status 2. Other reasons for
    // getting no connection give status 1.
    if (status == SimStatus::unknownModel)
        return usageError ("unknown model '" + model + "' (kiv4, kiv8 or kiv16)");
    if (connection == 0)
        return failed (std::string ("cannot plug in: ") + TUSBAUDIO_StatusCodeStringA (status));

    // The serial number may not have been given, so the new interface is found in the list by its
    // connection id.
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

    // Without this a mistyped option would be taken for a serial number and reported as not
    // plugged in.
    if (! args[0].empty() && args[0][0] == '-')
        return usageError ("unknown option '" + args[0] + "'");

    // Here 0 means that nothing was unplugged, unlike the calls that return a status, where 0 is
    // success.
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
int KivSimTool::controls (const Arguments& args)
{
    if (args.size() != 1)
        return usageError ("'controls' takes one serial number");

    const auto model = modelOf (args[0]);
    if (model.empty())
        return failed ("no interface with serial number '" + args[0] + "' is plugged in");

    // Indexed by the low two bits of access: bit 0 is get and bit 1 is set, so 3 reads "get/set".
    static const char* const access[] = { "", "get", "set", "get/set" };
    for (auto& c : controlsOf (model))
    {
        // The casts make entity and selector print as numbers, since an 8-bit integer would be
        // streamed as a character. With first channel 1 and a count of 8 the range reads 1-8.
        out << (int) c.entity << " " << (int) c.selector << " " << c.name << " (" << access[c.access & 3]
            << ", channels " << c.firstChannel << "-" << c.firstChannel + c.channelCount - 1 << "):";

        for (unsigned ch = c.firstChannel; ch < (unsigned) c.firstChannel + c.channelCount; ++ch)
        {
            std::vector<uint8_t> value (c.width);
            const auto status = kivsim_get_control (args[0].c_str(), c.entity, c.selector, (uint8_t) ch, value.data(), c.width);
            // A channel that cannot be read shows as "?" and the listing goes on, so one failing
            // control does not hide the others.
            out << " " << (status == 0 ? formatValue (c, value) : "?");
        }
        out << "\n";
    }
    return 0;
}

// Shared by 'get' and 'set'. count is the exact number of arguments the command takes, of which
// the first four are the address. control and channel are written only when the result is 0.
int KivSimTool::addressedControl (const Arguments& args, size_t count, const char* usage, KivSimControlInfo& control, uint8_t& channel)
{
    if (args.size() != count)
        return usageError (usage);

    long long entity = 0, selector = 0, ch = 0;
    if (! parseInteger (args[1], 0, 255, entity) || ! parseInteger (args[2], 0, 255, selector) || ! parseInteger (args[3], 0, 255, ch))
        return failed ("entity, selector and channel are numbers from 0 to 255");

    const auto model = modelOf (args[0]);
    if (model.empty())
        return failed ("no interface with serial number '" + args[0] + "' is plugged in");

    for (auto& c : controlsOf (model))
        if (c.entity == entity && c.selector == selector)
        {
            // The upper bound is exclusive: first channel 1 with a count of 8 accepts 1 to 8.
            if (ch < c.firstChannel || ch >= c.firstChannel + c.channelCount)
                return failed ("control " + std::to_string (entity) + "/" + std::to_string (selector) + " has channels "
                               + std::to_string (c.firstChannel) + " to " + std::to_string (c.firstChannel + c.channelCount - 1));
            control = c;
            channel = (uint8_t) ch;
            return 0;
        }

    return failed ("the " + model + " has no control " + std::to_string (entity) + "/" + std::to_string (selector)
                   + " (see 'kiv-sim controls " + args[0] + "')");
}

int KivSimTool::get (const Arguments& args)
{
    KivSimControlInfo c {};
    uint8_t channel = 0;
    // A status other than 0 means the message has already been printed, so it is only passed on.
    if (const auto exitCode = addressedControl (args, 4, "'get' takes a serial number, an entity, a selector and a channel", c, channel))
        return exitCode;

    std::vector<uint8_t> value (c.width);
    const auto status = kivsim_get_control (args[0].c_str(), c.entity, c.selector, channel, value.data(), c.width);
    if (status != 0)
        return failed (statusText (status));

    out << formatValue (c, value) << "\n";
    return 0;
}

int KivSimTool::set (const Arguments& args)
{
    KivSimControlInfo c {};
    uint8_t channel = 0;
    if (const auto exitCode = addressedControl (args, 5, "'set' takes a serial number, an entity, a selector, a channel and a value", c, channel))
        return exitCode;

    std::vector<uint8_t> bytes;
    // The text is converted in full before the driver is called, so a bad value leaves the control
    // as it was.
    if (! parseValue (c, args[4], bytes))
        return usageError ("'" + args[4] + "' is not a value of " + c.name);

    const auto status = kivsim_set_control (args[0].c_str(), c.entity, c.selector, channel, bytes.data(), (uint32_t) bytes.size());
    return status == 0 ? 0 : failed (statusText (status));
}

int KivSimTool::clock (const Arguments& args)
{
    long long id = 0, rate = 0;
    // The size is tested first because the later conditions index args. For "invalid" no number is
    // parsed and rate stays 0, and the last argument of the call below tells the two cases apart.
    if (args.size() != 3 || ! parseInteger (args[1], 0, 255, id) || (args[2] != "invalid" && ! parseInteger (args[2], 1, UINT32_MAX, rate)))
        return usageError ("'clock' takes a serial number, a clock id and a rate in Hz or 'invalid'");

    const auto status = kivsim_set_clock (args[0].c_str(), (uint8_t) id, (uint32_t) rate, args[2] != "invalid");
    return status == 0 ? 0 : failed (std::string ("cannot set clock ") + args[1] + ": " + statusText (status));
}

// Changes one channel by reading the whole block, replacing that channel's bytes and writing the
// block back, so the other channels keep the values just read.
int KivSimTool::setMeter (const Arguments& args, bool clipFlags)
{
    constexpr uint8_t mixer = 20;
    long long channel = 0, value = 0;
    const bool valueOk = clipFlags ? (args.size() == 4 && (args[3] == "on" || args[3] == "off"))
                                   : (args.size() == 4 && parseInteger (args[3], 0, 65535, value));
    // valueOk is true only with four arguments, so args[1] and args[2] exist when they are looked
    // at.
    if (! valueOk || (args[1] != "in" && args[1] != "out") || ! parseInteger (args[2], 0, 255, channel))
        return usageError (clipFlags ? "'clip' takes a serial number, in or out, a channel and on or off"
                                     : "'level' takes a serial number, in or out, a channel and a word from 0 to 65535");
    if (clipFlags)
        value = args[3] == "on" ? 1 : 0;

    // Picks one of four blocks: 0 is input levels, 1 output levels, 2 input clip flags and 3
    // output clip flags.
    const auto offset = (uint8_t) ((clipFlags ? 2 : 0) + (args[1] == "out" ? 1 : 0));
    const unsigned bytesPerChannel = clipFlags ? 1 : 2;

    uint32_t length = 0;
    std::vector<uint8_t> block (512);
    auto status = kivsim_get_memory (args[0].c_str(), mixer, offset, block.data(), (uint32_t) block.size(), &length);
    if (status != 0)
        return failed (std::string ("no meters: ") + statusText (status));

    block.resize (length);
    // Channels count from 0, so level channel 3 needs 8 bytes. In the message "in" or "out" is
    // joined with "put", and a level block of 64 bytes is reported as 32 channels.
    if ((channel + 1) * bytesPerChannel > length)
        return failed ("the mixer has " + std::to_string (length / bytesPerChannel) + " " + args[1] + "put channels");

    // Low byte first: level 300 on channel 3 puts 2C in byte 6 and 01 in byte 7.
    for (unsigned i = 0; i < bytesPerChannel; ++i)
        block[channel * bytesPerChannel + i] = (uint8_t) (value >> (8 * i));

    status = kivsim_set_memory (args[0].c_str(), mixer, offset, block.data(), length);
    return status == 0 ? 0 : failed (statusText (status));
}

int KivSimTool::level (const Arguments& args)
{
    return setMeter (args, false);
}

int KivSimTool::clip (const Arguments& args)
{
    return setMeter (args, true);
}

int KivSimTool::moving (const Arguments& args)
{
    if (args.size() != 1)
        return usageError ("'moving' takes one serial number");

    const auto status = kivsim_set_levels_moving (args[0].c_str(), 1);
    return status == 0 ? 0 : failed (statusText (status));
}

int KivSimTool::fail (const Arguments& args)
{
    // Clearing names only the serial number and removes the interface's request faults without
    // regard to a pattern.
    if (args.size() == 2 && args[1] == "--clear")
    {
        const auto status = kivsim_clear_request_faults (args[0].c_str());
        return status == 0 ? 0 : failed (statusText (status));
    }

    int entity = 0, selector = 0, channel = 0;
    int32_t count = 0;
    const bool directionOk = args.size() >= 2 && (args[1] == "get" || args[1] == "set" || args[1] == "any");
    // The test for five arguments must come before the parsing, which indexes args[2] to args[4].
    // parseCount then checks whatever follows.
    if (! directionOk || args.size() < 5 || ! parseChannelOrAny (args[2], entity) || ! parseChannelOrAny (args[3], selector)
        || ! parseChannelOrAny (args[4], channel) || ! parseCount (args, 5, count))
        return usageError ("'fail' takes a serial number, get, set or any, an entity, a selector and a channel "
                           "(each a number or '*') and optionally --count N; or a serial number and --clear");

    const int direction = args[1] == "get" ? KIVSIM_GET : args[1] == "set" ? KIVSIM_SET : KIVSIM_ANY;
    const auto status = kivsim_fail_requests (args[0].c_str(), direction, entity, selector, channel, count);
    return status == 0 ? 0 : failed (statusText (status));
}

int KivSimTool::failCall (const Arguments& args)
{
    int32_t count = 0;
    // With --clear the count stays 0, and that 0 is what tells the driver to stop failing the
    // call. A typed count is at least 1, so the two cannot be confused.
    const bool clear = args.size() == 2 && args[1] == "--clear";
    if (args.empty() || (! clear && ! parseCount (args, 1, count)))
        return usageError ("'fail-call' takes an entry point name and optionally --count N or --clear");

    const auto status = kivsim_fail_driver_call (args[0].c_str(), count);
    // The name is checked by the driver and not here, so a wrong one comes back as this status and
    // is reported as a usage error.
    if (status == SimStatus::invalidParameter)
        return usageError ("unknown driver-level call '" + args[0] + "'");
    return status == 0 ? 0 : failed (statusText (status));
}

int KivSimTool::bufferSizes (const Arguments& args)
{
    // All sizes are parsed before the driver is called, so one bad entry changes nothing. Without
    // arguments an empty list is passed on.
    std::vector<uint32_t> sizes;
    for (auto& a : args)
    {
        long long size = 0;
        if (! parseInteger (a, 1, UINT32_MAX, size))
            return usageError ("buffer sizes are whole numbers above 0, not '" + a + "'");
        sizes.push_back ((uint32_t) size);
    }

    const auto status = kivsim_set_buffer_sizes (sizes.data(), (uint32_t) sizes.size());
    if (status == SimStatus::invalidParameter)
        return usageError ("at most 32 buffer sizes");
    return status == 0 ? 0 : failed (statusText (status));
}

int KivSimTool::latency (const Arguments& args)
{
    if (args.empty())
    {
        out << kivsim_get_request_latency() << "\n";
        return 0;
    }

    long long microseconds = 0;
    // The message spells the upper limit out, so it has to be changed together with
    // maxRequestLatency.
    if (args.size() != 1 || ! parseInteger (args[0], 0, SimDriverState::maxRequestLatency, microseconds))
        return usageError ("'latency' takes one whole number of microseconds from 0 to 1000000");

    const auto status = kivsim_set_request_latency ((uint32_t) microseconds);
    return status == 0 ? 0 : failed (statusText (status));
}
} // namespace kivsim
