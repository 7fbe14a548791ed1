// The command-line front end, run as the real program: exact lines for command
// lines, .syx bytes, JSON read back, decoding of good and broken messages, and one
// clear line on standard error (status 2, nothing on standard output) for bad input.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

#include "cli/cli.hpp"
#include "cli/common.hpp"
#include "cli/text.hpp"
#include "support/cli_run.hpp"
#include "support/mido.hpp"

namespace {

using nolv::test::Args;
using nolv::test::MidoDump;
using nolv::test::Ran;
using nolv::test::RunCli;

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Rows of a command line and exactly what it prints (no error, status 0).
void PrintsColumns() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
}
void PrintsRow(const char* name, QStringList args, const char* out) {
    QTest::newRow(name) << args << QString::fromUtf8(out);
}
void CheckPrints() {
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    const Ran r = RunCli(args);
    QCOMPARE(r.error(), QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.text(), out);
}

}  // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    // The windows' texts as printed: AppendPlain and the one-pass version decode
    // uses give the same, after what the line holds already.
    void plainTexts_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("plain") << QByteArray("Reverb: Room1") << QByteArray("Reverb: Room1");
        QTest::newRow("blank first") << QByteArray(" Low Freq") << QByteArray("Low Freq");
        QTest::newRow("blanks inside") << QByteArray("EFX Parameter:  Pan Dev, value=5")
                                       << QByteArray("EFX Parameter: Pan Dev, value=5");
        QTest::newRow("tabs and blanks at the end") << QByteArray("a\t \tb \t") << QByteArray("a b");
        QTest::newRow("wide colon") << QByteArray(
                                           "Part\xEF\xBC\x9A"
                                           "1 ON")
                                    << QByteArray("Part:1 ON");
        QTest::newRow("blanks before a wide colon")
            << QByteArray("Reverb \xEF\xBC\x9A Time") << QByteArray("Reverb: Time");
        QTest::newRow("ideographic blank") << QByteArray(
                                                  "\xE3\x80\x80"
                                                  "a\xE3\x80\x80\xE3\x80\x80"
                                                  "b")
                                           << QByteArray("a b");
        QTest::newRow("cut short") << QByteArray("a \xEF\xBC") << QByteArray("a \xEF\xBC");
        QTest::newRow("other three bytes") << QByteArray("\xE3\x81\x82 x") << QByteArray("\xE3\x81\x82 x");
        QTest::newRow("only blanks") << QByteArray("  \t ") << QByteArray("");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
    }
    void plainTexts() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, plain);
        const std::string_view in(text.constData(), static_cast<std::size_t>(text.size()));
        std::string line = "x\t";
        nolv::cli::AppendPlain(line, in);
        QCOMPARE(QByteArray::fromStdString(line), "x\t" + plain);
        line = "x\t";
        nolv::cli::text::AppendPlainInPlace(line, in);
        QCOMPARE(QByteArray::fromStdString(line), "x\t" + plain);
    }

    void messages_data() {
        PrintsColumns();
        const auto row = PrintsRow;
        // The worked example of the insertion window, three ways of naming each piece.
        row("type by number", Args({"type", "16"}), "16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n");
        row("type by name", Args({"type", "hexachorus"}), "16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n");
        row("type by list text", Args({"type", "16 HexaChorus"}),
            "16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n");
        row("thru", Args({"type", "0"}), "00 Thru (No Effect)\tF0 41 10 42 12 40 03 00 00 00 3D F7\n");
        row("assign part 1 on", Args({"assign", "1", "on"}),
            "EFX Assign Part: Part:1 ON\tF0 41 10 42 12 40 41 22 01 5C F7\n");
        row("assign part 10 off", Args({"assign", "10", "OFF"}),
            "EFX Assign Part: Part:10 OFF\tF0 41 10 42 12 40 40 22 00 5E F7\n");
        row("param by position", Args({"param", "16", "0", "10"}),
            "Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n");
        row("param by list text", Args({"param", "16", " Pre Dly", "10"}),
            "Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n");
        row("param by name and value text", Args({"param", "HexaChorus", "pre dly", "1.0 ms"}),
            "Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n");
        row("param value text without blank", Args({"param", "16", "Pre Dly", "1.0ms"}),
            "Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n");
        row("param with + marker", Args({"param", "17", "+Trem Rate", "0"}),
            "+Trem Rate, value=0\tF0 41 10 42 12 40 03 07 00 36 F7\t0.05 Hz\n");
        row("param without # marker", Args({"param", "17", "balance", "0"}),
            "#Balance, value=0\tF0 41 10 42 12 40 03 12 00 2B F7\t0/127\n");
        row("param by choice text", Args({"param", "18", "Pre Filter", "hpf"}),
            "Pre Filter, value=2\tF0 41 10 42 12 40 03 03 02 38 F7\tHPF\n");
        row("param checksum 00", Args({"param", "16", "0", "58"}),
            "Pre Dly, value=58\tF0 41 10 42 12 40 03 03 3A 00 F7\t9 ms\n");
        row("sys macro", Args({"sys", "macro", "chorus", "7"}),
            "Chorus: Short Delay(FB)\tF0 41 10 42 12 40 01 38 07 00 F7\tShort Delay(FB)\n");
        row("sys macro by name", Args({"sys", "macro", "Reverb", "hall1"}),
            "Reverb: Hall1\tF0 41 10 42 12 40 01 30 03 0C F7\tHall1\n");
        row("sys eq on part 10", Args({"sys", "param", "eq", "0", "10"}),
            "EQ: [88] EQ ON [Part:10]\tF0 41 10 42 12 40 40 20 01 5F F7\tPart:10\n");
        row("sys eq gain by value text", Args({"sys", "param", "eq", "EQ Low Gain", "-12dB"}),
            "EQ: [88] EQ Low Gain [52]\tF0 41 10 42 12 40 02 01 34 09 F7\t-12dB\n");
        row("sys param by name", Args({"sys", "param", "reverb", "time", "64"}),
            "Reverb: Time [64]\tF0 41 10 42 12 40 01 34 40 4B F7\t64/127\n");
        row("sub send", Args({"sub", "send", "chorus", "100"}),
            "EFX Send Level to: Chorus[100]\tF0 41 10 42 12 40 03 18 64 41 F7\t100/127\n");
        // The window's descriptions of these rows do not say which setting they are;
        // the lines name it first, as decode does.
        row("sub source by number", Args({"sub", "source", "2", "113"}),
            "EFX Control Source 2: Bend\tF0 41 10 42 12 40 03 1D 71 2F F7\tBend\n");
        row("sub source by name", Args({"sub", "source", "1", "bend"}),
            "EFX Control Source 1: Bend\tF0 41 10 42 12 40 03 1B 71 31 F7\tBend\n");
        row("sub depth", Args({"sub", "depth", "1", "64"}),
            "EFX Control Depth 1: [64]\tF0 41 10 42 12 40 03 1C 40 61 F7\t0 %/±100 %\n");
        row("sub eq on", Args({"sub", "eq", "on"}), "EFX Send EQ Switch: [ON]\tF0 41 10 42 12 40 03 1F 01 1D F7\tON\n");
        row("sub eq off", Args({"sub", "eq", "off"}),
            "EFX Send EQ Switch: [OFF]\tF0 41 10 42 12 40 03 1F 00 1E F7\tOFF\n");
        row("gm", Args({"gm"}), "GM System On\tF0 7E 7F 09 01 F7\n");
        row("gs", Args({"gs"}), "GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n");
        // The device ID byte changes; the checksum covers address and data only.
        row("device id 1A", Args({"--device-id", "1A", "type", "16"}),
            "16 HexaChorus\tF0 41 1A 42 12 40 03 00 01 40 7C F7\n");
        row("device id after command", Args({"gs", "--device-id", "7f"}),
            "GS Reset\tF0 41 7F 42 12 40 00 7F 00 41 F7\n");
        row("device id leaves gm", Args({"gm", "--device-id", "11"}), "GM System On\tF0 7E 7F 09 01 F7\n");
    }

    void names_data() {
        PrintsColumns();
        const auto row = PrintsRow;
        const char* thru = "00 Thru (No Effect)\tF0 41 10 42 12 40 03 00 00 00 3D F7\n";
        // The list text holds a full-width blank (U+3000): typed with a plain one, or
        // none, or in full-width letters, it is the same name.
        row("thru with a plain blank", Args({"type", "00 Thru (No Effect)"}), thru);
        row("thru as listed", Args({"type", "00 Thru　(No Effect)"}), thru);
        row("thru in full-width letters", Args({"type", "００ Ｔｈｒｕ（Ｎｏ Ｅｆｆｅｃｔ）"}), thru);
        row("thru without parentheses", Args({"type", "thru no effect"}), thru);
        row("thru by its beginning", Args({"type", "thru"}), thru);
        row("type by its beginning", Args({"type", "hexa"}), "16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n");
        row("type number in full-width digits", Args({"type", "１６"}),
            "16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n");
        row("macro by its beginning", Args({"sys", "macro", "reverb", "hall2"}),
            "Reverb: Hall2(Default)\tF0 41 10 42 12 40 01 30 04 0B F7\tHall2(Default)\n");
        row("a whole name before a longer one", Args({"sys", "macro", "chorus", "short delay"}),
            "Chorus: Short Delay\tF0 41 10 42 12 40 01 38 06 01 F7\tShort Delay\n");
        row("macro without parentheses", Args({"sys", "macro", "chorus", "short delay fb"}),
            "Chorus: Short Delay(FB)\tF0 41 10 42 12 40 01 38 07 00 F7\tShort Delay(FB)\n");
        row("parameter in lower case", Args({"param", "16", "pre dly", "10"}),
            "Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n");
        row("parameter by its beginning, mark ignored", Args({"param", "17", "trem r", "0"}),
            "+Trem Rate, value=0\tF0 41 10 42 12 40 03 07 00 36 F7\t0.05 Hz\n");
        row("effect by its beginning", Args({"sys", "param", "rev", "time", "64"}),
            "Reverb: Time [64]\tF0 41 10 42 12 40 01 34 40 4B F7\t64/127\n");
        row("control source by its beginning", Args({"sub", "source", "1", "sosten"}),
            "EFX Control Source 1: Sostenuto\tF0 41 10 42 12 40 03 1B 42 60 F7\tSostenuto\n");
    }
    void names() { CheckPrints(); }

    void values_data() {
        PrintsColumns();
        const auto row = PrintsRow;
        // A plain unsigned number is the value itself; a sign or a unit makes it a value text.
        row("plain number is the value", Args({"param", "1", "low gain", "64"}),
            "Low Gain, value=64\tF0 41 10 42 12 40 03 04 40 79 F7\t0/±12\n");
        row("signed number is the shown value", Args({"param", "1", "low gain", "-12"}),
            "Low Gain, value=52\tF0 41 10 42 12 40 03 04 34 05 F7\t-12/±12\n");
        row("unit the text leaves out", Args({"param", "1", "low gain", "0dB"}),
            "Low Gain, value=64\tF0 41 10 42 12 40 03 04 40 79 F7\t0/±12\n");
        row("plus and unit", Args({"param", "1", "low gain", "+5dB"}),
            "Low Gain, value=69\tF0 41 10 42 12 40 03 04 45 74 F7\t5/±12\n");
        row("hertz of a choice", Args({"param", "1", "low freq", "400Hz"}),
            "Low Freq, value=1\tF0 41 10 42 12 40 03 03 01 39 F7\t400 200/400\n");
        row("kilohertz of a choice", Args({"param", "1", "hi freq", "8kHz"}),
            "Hi Freq, value=1\tF0 41 10 42 12 40 03 05 01 37 F7\t8 4k/8k\n");
        row("milliseconds without a blank", Args({"param", "16", "pre dly", "10ms"}),
            "Pre Dly, value=60\tF0 41 10 42 12 40 03 03 3C 7E F7\t10 ms\n");
        row("ratio", Args({"param", "15", "ratio", "1.5:1"}),
            "Ratio, value=0\tF0 41 10 42 12 40 03 04 00 39 F7\t1.5:1\n");
        row("word", Args({"param", "18", "pre filter", "HPF"}),
            "Pre Filter, value=2\tF0 41 10 42 12 40 03 03 02 38 F7\tHPF\n");
        row("word before its legend", Args({"param", "5", "amp type", "small"}),
            "Amp Type, value=0\tF0 41 10 42 12 40 03 04 00 39 F7\tSmall/AmpType\n");
        row("signed number shown bare", Args({"param", "33", "lo-fi type", "+1"}),
            "Lo-Fi Type, value=0\tF0 41 10 42 12 40 03 04 00 39 F7\t1\n");
        row("system gain without its unit", Args({"sys", "param", "eq", "eq low gain", "-12"}),
            "EQ: [88] EQ Low Gain [52]\tF0 41 10 42 12 40 02 01 34 09 F7\t-12dB\n");
        row("system kilohertz", Args({"sys", "param", "eq", "eq high freq", "6kHz"}),
            "EQ: [88] EQ High Freq [1]\tF0 41 10 42 12 40 02 02 01 3B F7\t6kHz 3/6kHz\n");
        row("seconds", Args({"sys", "param", "delay", "time center", "1sec"}),
            "Delay: [88] Time Center [115]\tF0 41 10 42 12 40 01 52 73 7A F7\t1.0sec.\n");
        row("percent", Args({"sub", "depth", "2", "-100%"}),
            "EFX Control Depth 2: [0]\tF0 41 10 42 12 40 03 1E 00 1F F7\t-100 %/±100 %\n");
    }
    void values() { CheckPrints(); }
    void messages() { CheckPrints(); }

    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");  // the whole line, or its start when it ends in "..."
        auto row = [](const char* name, QStringList args, const char* err) {
            QTest::newRow(name) << args << QString::fromUtf8(err);
        };
        row("no command", Args({}),
            "nolv-cli: no command given: expected one of types, params, type, assign, param, "
            "sys, sub, gm, gs, table, decode, ports, read, monitor, setting, preset, song, play, defaults, help (see "
            "'nolv-cli "
            "--help')\n");
        row("unknown command", Args({"frobnicate"}),
            "nolv-cli: unknown command \"frobnicate\": expected one of types, "
            "params, type, assign, param, sys, sub, gm, gs, table, decode, ports, read, monitor, setting, preset, "
            "song, play, defaults, help\n");
        row("unknown option", Args({"--frob", "gm"}), "nolv-cli: Unknown option 'frob'. (see 'nolv-cli --help')\n");
        row("gm extra", Args({"gm", "extra"}), "nolv-cli: too many arguments: usage: nolv-cli gm\n");
        row("gs extra", Args({"gs", "1"}), "nolv-cli: too many arguments: usage: nolv-cli gs\n");
        row("type missing", Args({"type"}), "nolv-cli: missing arguments: usage: nolv-cli type TYPE\n");
        row("type 65", Args({"type", "65"}),
            "nolv-cli: type 65 is out of range: expected 0-64 or one of \"00 Thru　(No Effect)\", ...");
        row("type unknown name", Args({"type", "Wobbler"}),
            "nolv-cli: unknown type \"Wobbler\": expected 0-64 or one of ...");
        row("params of thru", Args({"params", "0"}),
            "nolv-cli: type 00 Thru　(No Effect) has no parameters: expected a type 1-64 (see 'nolv-cli types')\n");
        row("param of thru", Args({"param", "0", "0", "0"}),
            "nolv-cli: type 00 Thru　(No Effect) has no parameters: expected a type 1-64 (see 'nolv-cli types')\n");
        row("part 17", Args({"assign", "17", "on"}), "nolv-cli: part \"17\" is no part: expected 1-16\n");
        row("switch", Args({"assign", "1", "yes"}), "nolv-cli: unknown switch \"yes\": expected on or off\n");
        row("value below range", Args({"param", "16", "4", "10"}),
            "nolv-cli: value 10 for \" Depth Dev\" of 16 HexaChorus is out of range: expected 44-84 or a value text "
            "...");
        row("value garbage", Args({"param", "16", "0", "1x"}),
            "nolv-cli: unknown value \"1x\" for \" Pre Dly\" of 16 HexaChorus: expected 0-127 or a value text ...");
        row("parameter position", Args({"param", "16", "99", "0"}),
            "nolv-cli: parameter of 16 HexaChorus 99 is out of range: expected 0-...");
        row("macro of eq", Args({"sys", "macro", "eq", "abc"}),
            "nolv-cli: EQ has no macros: expected reverb, chorus or delay (EQ is set by 'sys param eq')\n");
        row("macro position", Args({"sys", "macro", "delay", "10"}),
            "nolv-cli: Delay macro 10 is out of range: expected 0-9 or one of ...");
        row("effect", Args({"sys", "param", "flanger", "0", "0"}),
            "nolv-cli: unknown effect \"flanger\": expected 0-3 or one of \"Reverb\", \"Chorus\", \"Delay\", \"EQ\"\n");
        row("eq part", Args({"sys", "param", "eq", "0", "0"}), "nolv-cli: part \"0\" is no part: expected 1-16\n");
        row("send level", Args({"sub", "send", "reverb", "128"}),
            "nolv-cli: value 128 for the send level is out of range: expected 0-127 or a value text ...");
        row("control", Args({"sub", "source", "3", "0"}),
            "nolv-cli: control 3 is out of range: expected 1-2 or one of \"1\", \"2\"\n");
        row("sub unknown", Args({"sub", "level", "1"}),
            "nolv-cli: unknown sub setting \"level\": expected send, source, depth or eq: usage: nolv-cli ...");
        row("device id", Args({"--device-id", "20", "gs"}),
            "nolv-cli: device ID \"20\" is not one a GS module answers to: expected 10-1F (hexadecimal) or 7F for "
            "all\n");
        row("json for a table", Args({"--json", "table", "sub"}),
            "nolv-cli: --json does not apply to 'table': it is for commands that compute or decode messages, ports and "
            "monitor\n");
        row("type for a message", Args({"--type", "16", "gs"}),
            "nolv-cli: --type does not apply to 'gs': it is for decode\n");
        row("device id for decode", Args({"decode", "--device-id", "11", "F0 7E 7F 09 01 F7"}),
            "nolv-cli: --device-id does not apply to 'decode': it is for commands that compute messages\n");
        row("json and raw bytes", Args({"--json", "--syx", "-", "gs"}),
            "nolv-cli: --json and --syx - both want standard output: choose one\n");
        row("send for a table", Args({"table", "sub", "--send", "1"}),
            "nolv-cli: --send does not apply to 'table': it is for commands that compute or decode messages\n");
        row("mid for ports", Args({"ports", "--mid", "x.mid"}),
            "nolv-cli: --mid does not apply to 'ports': it is for commands that compute or decode messages\n");
        row("ports extra", Args({"ports", "all"}), "nolv-cli: too many arguments: usage: nolv-cli ports\n");
        row("json and mid to standard output", Args({"--json", "--mid", "-", "gs"}),
            "nolv-cli: --json and --mid - both want standard output: choose one\n");
        row("syx and mid to standard output", Args({"--syx", "-", "--mid", "-", "gs"}),
            "nolv-cli: --syx - and --mid - both want standard output: choose one\n");
        row("send without a port", Args({"gs", "--send", ""}),
            "nolv-cli: --send needs a MIDI port: its number or name (see 'nolv-cli ports')\n");
        row("table unknown", Args({"table", "delay"}),
            "nolv-cli: unknown table \"delay\": expected insertion, system, sub or part\n");
        row("ambiguous type beginning", Args({"type", "ch"}),
            "nolv-cli: type \"ch\" is ambiguous: it begins \"44 Cho > Delay\", \"46 Cho > Flanger\", "
            "\"56 Cho / Delay\", \"58 Cho / Flanger\"\n");
        row("ambiguous parameter beginning", Args({"param", "16", "pre", "10"}),
            "nolv-cli: parameter of 16 HexaChorus \"pre\" is ambiguous: it begins \" Pre Dly\", \" Pre Dly Dev\"\n");
        row("ambiguous macro beginning", Args({"sys", "macro", "reverb", "room"}),
            "nolv-cli: Reverb macro \"room\" is ambiguous: it begins \"Room1\", \"Room2\", \"Room3\"\n");
        row("plain number is never a value text", Args({"param", "1", "low freq", "400"}),
            "nolv-cli: value 400 for \" Low Freq\" of 01 Stereo -EQ is out of range: expected 0-1 or a value text "
            "(value texts \"200 200/400\" ... \"400 200/400\"); a plain number is the value itself: for the value "
            "text \"400 200/400\" write +400 or add its unit\n");
        row("unit that no text has", Args({"param", "1", "low gain", "0 ohm"}),
            "nolv-cli: unknown value \"0 ohm\" for \" Low Gain\" of 01 Stereo -EQ: expected 52-76 or a value text ...");
        row("ppq without mid", Args({"gs", "--ppq", "96"}),
            "nolv-cli: --ppq is for the .mid file: it needs --mid FILE\n");
        row("mid start without mid", Args({"gs", "--mid-start", "0"}),
            "nolv-cli: --mid-start is for the .mid file: it needs --mid FILE\n");
        row("ppq out of range", Args({"gs", "--mid", "-", "--ppq", "32768"}),
            "nolv-cli: --ppq \"32768\" is out of range: expected 1-32767\n");
        row("mid start out of range", Args({"gs", "--mid", "-", "--mid-start", "-1"}),
            "nolv-cli: --mid-start \"-1\" is out of range: expected 0-268435455\n");
        row("ppq for a table", Args({"table", "sub", "--ppq", "96"}),
            "nolv-cli: --ppq does not apply to 'table': it is for commands that compute or decode messages\n");
        row("nothing to decode", Args({"decode", " "}),
            "nolv-cli: nothing to decode: expected hex bytes such as F0 41 10 42 12 ... F7\n");
        row("unreadable file", Args({"decode", "--syx", "/nonexistent/x.syx"}),
            "nolv-cli: cannot read /nonexistent/x.syx: ...");
        row("help of unknown", Args({"help", "frob"}), "nolv-cli: unknown command \"frob\": expected one of ...");
    }
    void badInput() {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Ran r = RunCli(args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.error().count(QLatin1Char('\n')), 1);
        QVERIFY(r.error().endsWith(QLatin1Char('\n')));
        if (err.endsWith(QLatin1String("..."))) {
            err.chop(3);
            QVERIFY2(r.error().startsWith(err), qPrintable(r.error()));
        } else {
            QCOMPARE(r.error(), err);
        }
    }

    // Its own lines are English in every locale, the reasons of the MIDI systems too:
    // under a Japanese locale nothing Japanese is written (but the module's own names;
    // what the C library says, as of a file it cannot read, is left out here).
    void englishUnderAJapaneseLocale_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("help") << Args({"--help"});
        QTest::newRow("unknown command") << Args({"frobnicate"});
        QTest::newRow("unknown option") << Args({"--frob", "gm"});
        QTest::newRow("type out of range") << Args({"type", "65"});
        QTest::newRow("macro of eq") << Args({"sys", "macro", "eq", "abc"});
        QTest::newRow("decode of junk") << Args({"decode", "F0 41 10 42 12 40 00 7F 00 42 F7 zz"});
        QTest::newRow("ports") << Args({"ports"});
        QTest::newRow("send to no port") << Args({"gs", "--send", "no such port"});
        QTest::newRow("setting of unknown") << Args({"setting", "frob=1"});
        QTest::newRow("preset of bad name") << Args({"preset", "show", "a/b"});
    }
    void englishUnderAJapaneseLocale() {
        QFETCH(QStringList, args);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ja"));
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        const Ran r = RunCli(args, {}, {}, env);
        QVERIFY(r.code >= 0);
        const QString all = r.text() + r.error();
        QVERIFY(!all.isEmpty());
        // Kana and kanji; the ideographic space of "00 Thru　(No Effect)" is the module's.
        static const QRegularExpression japanese(
            QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF61}-\\x{FF9F}]"));
        QVERIFY2(!all.contains(japanese), qPrintable(all));
    }

    void valueTextMustBeUnambiguous() {
        // 125, 126 and 127 all show 100 ms: a text shown by several values is refused.
        const Ran r = RunCli(Args({"param", "16", "0", "100 ms"}));
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.error().contains(QLatin1String("is shown by values")), qPrintable(r.error()));
    }

    void syxFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.syx"));
        const Ran r = RunCli({QStringLiteral("--syx"), path, QStringLiteral("type"), QStringLiteral("16")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.text(), QStringLiteral("16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), Hex("F0 41 10 42 12 40 03 00 01 40 7C F7"));
    }

    void syxToStandardOutput() {
        const Ran r = RunCli(Args({"--device-id", "11", "--syx", "-", "assign", "1", "on"}));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, Hex("F0 41 11 42 12 40 41 22 01 5C F7"));
        const Ran gm = RunCli(Args({"gm", "--syx", "-"}));
        QCOMPARE(gm.out, Hex("F0 7E 7F 09 01 F7"));
    }

    void badInputLeavesNoSyxFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.syx"));
        const Ran r = RunCli({QStringLiteral("--syx"), path, QStringLiteral("param"), QStringLiteral("16"),
                              QStringLiteral("0"), QStringLiteral("128")});
        QCOMPARE(r.code, 2);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void unwritableSyxFile() {
        const Ran r = RunCli(Args({"--syx", "/nonexistent/dir/x.syx", "gs"}));
        QCOMPARE(r.code, 3);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.error().startsWith(QLatin1String("nolv-cli: cannot write /nonexistent/dir/x.syx: ")),
                 qPrintable(r.error()));
    }

    void midFileReadBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gs.mid"));
        const Ran r = RunCli(
            {QStringLiteral("--device-id"), QStringLiteral("11"), QStringLiteral("gs"), QStringLiteral("--mid"), path});
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.text(), QStringLiteral("GS Reset\tF0 41 11 42 12 40 00 7F 00 41 F7\n"));
        // 480 ticks a beat and no tempo event: a tick lasts 500/480 ms at the
        // standard's default of 120 BPM. The track ends after the gap the module
        // needs after a reset, 50 ms: 48 ticks.
        QCOMPARE(MidoDump(path), (QStringList{QStringLiteral("type 0 division 480 tracks 1"),
                                              QStringLiteral("0 sysex 41 11 42 12 40 00 7F 00 41"),
                                              QStringLiteral("48 end_of_track")}));
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("gs.mid")});
    }

    void midOfAWholeSetting() {
        // A .syx file of a whole setting becomes a .mid file, each message on a tick
        // of its own at least the sending gap after the one before: 50 ms after GS
        // Reset (48 ticks), 20 ms after the others (19.2 ticks, rounded up to 20).
        QTemporaryDir dir;
        const QString syx = dir.filePath(QStringLiteral("setting.syx"));
        const QString mid = dir.filePath(QStringLiteral("setting.mid"));
        QFile f(syx);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            Hex("F0 41 10 42 12 40 00 7F 00 41 F7 F0 41 10 42 12 40 01 30 04 0B F7 "
                "F0 41 10 42 12 40 01 38 02 05 F7 F0 41 10 42 12 40 03 00 01 40 7C F7 F0 7E 7F 09 01 F7"));
        f.close();
        const Ran r = RunCli({QStringLiteral("decode"), QStringLiteral("--syx"), syx, QStringLiteral("--mid"), mid});
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(MidoDump(mid),
                 (QStringList{QStringLiteral("type 0 division 480 tracks 1"),
                              QStringLiteral("0 sysex 41 10 42 12 40 00 7F 00 41"),
                              QStringLiteral("48 sysex 41 10 42 12 40 01 30 04 0B"),
                              QStringLiteral("68 sysex 41 10 42 12 40 01 38 02 05"),
                              QStringLiteral("88 sysex 41 10 42 12 40 03 00 01 40 7C"),
                              QStringLiteral("136 sysex 7E 7F 09 01"), QStringLiteral("184 end_of_track")}));
    }

    void midForASongsSetupBar() {
        // The resolution of the song and the tick where the setup goes; the length
        // and playing time mido computes show the gaps hold at the default tempo.
        QTemporaryDir dir;
        const QString mid = dir.filePath(QStringLiteral("setup.mid"));
        const Ran r = RunCli({QStringLiteral("decode"), QStringLiteral("--mid"), mid, QStringLiteral("--ppq"),
                              QStringLiteral("96"), QStringLiteral("--mid-start"), QStringLiteral("384"),
                              QStringLiteral("F0 41 10 42 12 40 00 7F 00 41 F7 F0 41 10 42 12 40 01 30 04 0B F7 "
                                             "F0 41 10 42 12 40 01 38 02 05 F7")});
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        // 50 ms at 96 ticks a beat is 9.6 ticks, 20 ms 3.84: 10 and 4.
        QCOMPARE(MidoDump(mid, nolv::test::MidoLength::Print),
                 (QStringList{QStringLiteral("type 0 division 96 tracks 1"),
                              QStringLiteral("384 sysex 41 10 42 12 40 00 7F 00 41"),
                              QStringLiteral("394 sysex 41 10 42 12 40 01 30 04 0B"),
                              QStringLiteral("398 sysex 41 10 42 12 40 01 38 02 05"),
                              QStringLiteral("402 end_of_track"), QStringLiteral("length_ms 2094")}));
    }

    void midToStandardOutput() {
        const Ran r = RunCli(Args({"gs", "--mid", "-"}));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, Hex("4D546864 00000006 0000 0001 01E0 4D54726B 00000011 "
                            "00 F0 0A 41104212 40007F00 41F7 30 FF2F00"));
    }

    void midAndSyxTogether() {
        QTemporaryDir dir;
        const Ran r = RunCli({QStringLiteral("sub"), QStringLiteral("eq"), QStringLiteral("on"),
                              QStringLiteral("--syx"), dir.filePath(QStringLiteral("a.syx")), QStringLiteral("--mid"),
                              dir.filePath(QStringLiteral("a.mid"))});
        QCOMPARE(r.code, 0);
        QFile syx(dir.filePath(QStringLiteral("a.syx")));
        QVERIFY(syx.open(QIODevice::ReadOnly));
        QCOMPARE(syx.readAll(), Hex("F0 41 10 42 12 40 03 1F 01 1D F7"));
        QCOMPARE(MidoDump(dir.filePath(QStringLiteral("a.mid"))).value(1),
                 QStringLiteral("0 sysex 41 10 42 12 40 03 1F 01 1D"));
    }

    void badInputLeavesNoMidFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.mid"));
        QCOMPARE(RunCli({QStringLiteral("--mid"), path, QStringLiteral("type"), QStringLiteral("65")}).code, 2);
        // Nor does decode write one when a message is invalid.
        const Ran invalid = RunCli({QStringLiteral("--mid"), path, QStringLiteral("decode"),
                                    QStringLiteral("F0 41 10 42 12 40 00 7F 00 42 F7")});
        QCOMPARE(invalid.code, 1);
        QCOMPARE(invalid.error(),
                 QStringLiteral("nolv-cli: nothing sent or written: --send and --mid take only valid messages\n"));
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    void failedMidWriteLeavesNoPartialFile() {
        // A file size limit makes the write fail half-way, as a full disk would.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.mid"));
        QProcess p;
        p.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
        p.start(QStringLiteral(NOLV_CLI_EXE), {QStringLiteral("gs"), QStringLiteral("--mid"), path});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 3);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 "nolv-cli: cannot write " + path + ": write failed: File too large\n");
        QCOMPARE(Entries(dir.path()), QStringList());

        const Ran missing = RunCli(Args({"gs", "--mid", "/nonexistent/dir/x.mid"}));
        QCOMPARE(missing.code, 3);
        QCOMPARE(missing.out, QByteArray());
        QCOMPARE(missing.error(),
                 QStringLiteral("nolv-cli: cannot write /nonexistent/dir/x.mid: cannot create a file in "
                                "/nonexistent/dir: No such file or directory\n"));
    }

    void json() {
        const Ran r = RunCli(Args({"--json", "param", "16", "0", "10"}));
        QCOMPARE(r.code, 0);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(doc.isArray());
        QCOMPARE(doc.array().size(), 1);
        const QJsonObject o = doc.array()[0].toObject();
        QCOMPARE(o.value(QStringLiteral("description")).toString(), QStringLiteral("Pre Dly, value=10"));
        QCOMPARE(o.value(QStringLiteral("message")).toString(), QStringLiteral("F0 41 10 42 12 40 03 03 0A 30 F7"));
        QCOMPARE(o.value(QStringLiteral("valueText")).toString(), QStringLiteral("1.0 ms"));
        const QJsonArray bytes = o.value(QStringLiteral("bytes")).toArray();
        const QList<int> expected = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x03, 0x0A, 0x30, 0xF7};
        QCOMPARE(bytes.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(bytes[i].toInt(), expected[i]);
        // What the row sets, as fields.
        QCOMPARE(o.value(QStringLiteral("kind")).toString(), QStringLiteral("insertion_parameter"));
        QCOMPARE(o.value(QStringLiteral("type")).toString(), QStringLiteral("16 HexaChorus"));
        QCOMPARE(o.value(QStringLiteral("parameter")).toString(), QStringLiteral("Pre Dly"));
        QCOMPARE(o.value(QStringLiteral("value")).toInt(), 10);
        QCOMPARE(o.value(QStringLiteral("text")).toString(), QStringLiteral("1.0 ms"));
        QCOMPARE(o.value(QStringLiteral("address")).toString(), QStringLiteral("40 03 03"));
        QCOMPARE(o.value(QStringLiteral("length")).toInt(), 11);
    }

    void jsonFields_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fields");  // kind|type|parameter|value|text|address, "null" where null
        auto row = [](const char* name, QStringList args, const char* fields) {
            QTest::newRow(name) << args << QString::fromUtf8(fields);
        };
        row("type", Args({"type", "16"}), "insertion_type|16 HexaChorus|null|16|16 HexaChorus|40 03 00");
        row("assign", Args({"assign", "3", "off"}), "assign|null|Part:3|0|OFF|40 43 22");
        row("macro", Args({"sys", "macro", "reverb", "hall1"}), "system_macro|null|Reverb|3|Hall1|40 01 30");
        row("system parameter", Args({"sys", "param", "eq", "eq low gain", "-12dB"}),
            "system_parameter|null|EQ: [88] EQ Low Gain|52|-12dB|40 02 01");
        row("eq switch", Args({"sys", "param", "eq", "eq off", "10"}),
            "eq_switch|null|EQ: [88] EQ OFF|0|Part:10|40 40 20");
        row("send level", Args({"sub", "send", "delay", "7"}),
            "send_level|null|EFX Send Level to Delay|7|7/127|40 03 19");
        row("source 1", Args({"sub", "source", "1", "bend"}),
            "control_source|null|EFX Control Source 1|113|Bend|40 03 1B");
        row("source 2", Args({"sub", "source", "2", "bend"}),
            "control_source|null|EFX Control Source 2|113|Bend|40 03 1D");
        row("depth", Args({"sub", "depth", "1", "64"}),
            "control_depth|null|EFX Control Depth 1|64|0 %/±100 %|40 03 1C");
        row("send eq", Args({"sub", "eq", "on"}), "send_eq|null|EFX Send EQ Switch|1|ON|40 03 1F");
        row("gm", Args({"gm"}), "gm_system_on|null|null|null|null|null");
        row("gs", Args({"gs"}), "gs_reset|null|null|0|null|40 00 7F");
        row("decoded, not an effect", Args({"decode", "F0 41 10 42 12 40 00 04 7F 3D F7"}),
            "data_set|null|null|127|null|40 00 04");
        row("decoded, invalid", Args({"decode", "F0 41 10 42 12 40 00 04 7F 3E F7"}),
            "invalid|null|null|null|null|null");
    }
    void jsonFields() {
        QFETCH(QStringList, args);
        QFETCH(QString, fields);
        const Ran r = RunCli(QStringList{QStringLiteral("--json")} + args);
        const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(rows.size(), 1);
        const QJsonObject o = rows[0].toObject();
        QStringList got;
        for (const char* key : {"kind", "type", "parameter", "value", "text", "address"}) {
            const QJsonValue v = o.value(QLatin1String(key));
            QVERIFY2(!v.isUndefined(), key);
            got << (v.isNull() ? QStringLiteral("null") : v.isDouble() ? QString::number(v.toInt()) : v.toString());
        }
        QCOMPARE(got.join(QLatin1Char('|')), fields);
    }

    void jsonOfDecode() {
        const Ran r =
            RunCli(Args({"--json", "decode", "F0 41 10 42 12 40 00 7F 00 41 F7 F0 41 10 42 12 40 00 7F 00 42 F7"}));
        QCOMPARE(r.code, 1);
        const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toObject().value(QStringLiteral("description")).toString(), QStringLiteral("GS Reset"));
        QCOMPARE(rows[0].toObject().value(QStringLiteral("valid")).toBool(), true);
        QCOMPARE(rows[1].toObject().value(QStringLiteral("description")).toString(),
                 QStringLiteral("invalid: checksum 42, expected 41"));
        QCOMPARE(rows[1].toObject().value(QStringLiteral("valid")).toBool(), false);
        QCOMPARE(rows[1].toObject().value(QStringLiteral("bytes")).toArray().size(), 11);
    }

    void decode_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        auto row = [](const char* name, QStringList args, const char* input, int code, const char* out) {
            QTest::newRow(name) << args << QByteArray(input) << code << QString::fromUtf8(out);
        };
        row("worked example, one line",
            Args({"decode", "F0 41 10 42 12 40 03 00 01 40 7C F7 f0 41 10 42 12 40 41 22 01 5c f7",
                  "F0411042124003030A30F7"}),
            "", 0,
            "EFX Type: 16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"
            "EFX Assign Part: Part:1 ON\tF0 41 10 42 12 40 41 22 01 5C F7\n"
            "EFX Parameter: Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n");
        row("standard input", Args({"decode"}), "F0 7E 7F 09 01 F7\n  F0 41 10 42 12\n40 00 7F 00 41 F7\n", 0,
            "GM System On\tF0 7E 7F 09 01 F7\nGS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n");
        row("type given", Args({"decode", "--type", "HexaChorus", "F0 41 10 42 12 40 03 03 0A 30 F7"}), "", 0,
            "EFX Parameter: Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n");
        row("type unknown", Args({"decode", "F0 41 10 42 12 40 03 03 0A 30 F7"}), "", 0,
            "EFX Parameter at 40 03 03, value 10 (the type is not known: give it, or put its type message first)"
            "\tF0 41 10 42 12 40 03 03 0A 30 F7\n");
        row("system entries",
            Args({"decode",
                  "F0 41 10 42 12 40 01 38 07 00 F7 F0 41 10 42 12 40 40 20 01 5F F7 "
                  "F0 41 10 42 12 40 02 01 34 09 F7"}),
            "", 0,
            "Chorus: Short Delay(FB)\tF0 41 10 42 12 40 01 38 07 00 F7\tShort Delay(FB)\n"
            "EQ: [88] EQ ON [Part:10]\tF0 41 10 42 12 40 40 20 01 5F F7\tPart:10\n"
            "EQ: [88] EQ Low Gain [52]\tF0 41 10 42 12 40 02 01 34 09 F7\t-12dB\n");
        row("sub entries",
            Args({"decode",
                  "F0 41 10 42 12 40 03 18 64 41 F7 F0 41 10 42 12 40 03 1D 71 2F F7 "
                  "F0 41 10 42 12 40 03 1F 00 1E F7"}),
            "", 0,
            "EFX Send Level to: Chorus[100]\tF0 41 10 42 12 40 03 18 64 41 F7\t100/127\n"
            "EFX Control Source 2: Bend\tF0 41 10 42 12 40 03 1D 71 2F F7\tBend\n"
            "EFX Send EQ Switch: [OFF]\tF0 41 10 42 12 40 03 1F 00 1E F7\tOFF\n");
        row("other device", Args({"decode", "F0 41 1A 42 12 40 03 00 01 40 7C F7"}), "", 0,
            "EFX Type: 16 HexaChorus\tF0 41 1A 42 12 40 03 00 01 40 7C F7\n");
        row("unknown address", Args({"decode", "F0 41 10 42 12 40 00 04 7F 3D F7"}), "", 0,
            "GS data set to 40 00 04 (not an effect setting)\tF0 41 10 42 12 40 00 04 7F 3D F7\n");
        // Each fault on its own.
        row("checksum", Args({"decode", "F0 41 10 42 12 40 03 00 01 40 7D F7"}), "", 1,
            "invalid: checksum 7D, expected 7C\tF0 41 10 42 12 40 03 00 01 40 7D F7\n");
        row("no F7", Args({"decode", "F0 41 10 42 12 40 03 03 0A 30"}), "", 1,
            "invalid: no F7 at the end\tF0 41 10 42 12 40 03 03 0A 30\n");
        row("no F0", Args({"decode", "41 10 42 12 40 03 03 0A 30 F7"}), "", 1,
            "invalid: no F0 at the start\t41 10 42 12 40 03 03 0A 30 F7\n");
        row("manufacturer", Args({"decode", "F0 43 10 42 12 40 03 03 0A 30 F7"}), "", 1,
            "invalid: manufacturer 43, expected 41 (Roland)\tF0 43 10 42 12 40 03 03 0A 30 F7\n");
        row("device id", Args({"decode", "F0 41 20 42 12 40 03 03 0A 30 F7"}), "", 1,
            "invalid: device ID 20, expected 10-1F or 7F\tF0 41 20 42 12 40 03 03 0A 30 F7\n");
        row("model", Args({"decode", "F0 41 10 45 12 40 03 03 0A 30 F7"}), "", 1,
            "invalid: model 45, expected 42 (GS)\tF0 41 10 45 12 40 03 03 0A 30 F7\n");
        row("request", Args({"decode", "F0 41 10 42 11 40 03 03 0A 30 F7"}), "", 1,
            "invalid: command 11 is RQ1 (data request), expected 12 (DT1, data set)\tF0 41 10 42 11 40 03 03 0A 30 "
            "F7\n");
        row("too short", Args({"decode", "F0 41 10 42 12 40 03 F7"}), "", 1,
            "invalid: too short for a data set: 8 bytes, at least 11 needed (3 address bytes, data, checksum)"
            "\tF0 41 10 42 12 40 03 F7\n");
        row("type code", Args({"decode", "F0 41 10 42 12 40 03 00 01 7F 3D F7"}), "", 1,
            "invalid: type code 01 7F is no insertion type\tF0 41 10 42 12 40 03 00 01 7F 3D F7\n");
        row("value out of range", Args({"decode", "--type", "16", "F0 41 10 42 12 40 03 07 0A 2C F7"}), "", 1,
            "invalid: value 0A (10) for Depth Dev of 16 HexaChorus, expected 44-84\tF0 41 10 42 12 40 03 07 0A 2C "
            "F7\n");
        row("mixed", Args({"decode"}),
            "F0 7E 7F 09 01 F7 F0 41 10 42 12 40 00 7F 00 40 F7\nF0 41 10 42 12 40 03 1F 01 1D F7\n", 1,
            "GM System On\tF0 7E 7F 09 01 F7\n"
            "invalid: checksum 40, expected 41\tF0 41 10 42 12 40 00 7F 00 40 F7\n"
            "EFX Send EQ Switch: [ON]\tF0 41 10 42 12 40 03 1F 01 1D F7\tON\n");
    }
    void decode() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        const Ran r = RunCli(args, input);
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.text(), out);
        QCOMPARE(r.code, code);
    }

    void decodeText_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        auto row = [](const char* name, QStringList args, const char* input, int code, const char* out,
                      const char* err) {
            QTest::newRow(name) << args << QByteArray(input) << code << QString::fromUtf8(out)
                                << QString::fromUtf8(err);
        };
        row("event list", Args({"decode"}),
            "Track 1: Setup\n"
            "0001:01:000 SysEx F0 41 10 42 12 40 00 7F 00 41 F7\n"
            "0001:01:120 SysEx F0 41 10 42 12 40 03 00 01 40 7C F7\n",
            1,
            "GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n"
            "EFX Type: 16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n",
            "nolv-cli: line 1: not a message: \"Track 1: Setup\"\n");
        row("commas, 0x, several a line, words around", Args({"decode"}),
            "syx: 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7; F0,41,10,42,12,40,00,7F,00,41,F7\r\n"
            "hello\n"
            "  F0 41 10 42 12 40 03 1F 01 1D F7   // send on\n",
            1,
            "GM System On\tF0 7E 7F 09 01 F7\n"
            "GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n"
            "EFX Send EQ Switch: [ON]\tF0 41 10 42 12 40 03 1F 01 1D F7\tON\n",
            "nolv-cli: line 2: not a message: \"hello\"\n");
        row("time stamp digits are no bytes", Args({"decode", "0001 F0 7E 7F 09 01 F7 1234"}), "", 0,
            "GM System On\tF0 7E 7F 09 01 F7\n", "");
        row("a word breaks off a message", Args({"decode", "F0 41 10 4G 42 12 40 00 7F 00 41 F7"}), "", 1,
            "invalid: no F7 at the end; no model ID; no command ID; too short for a data set: 3 bytes, at least 11 "
            "needed (3 address bytes, data, checksum)\tF0 41 10\n"
            "invalid: no F0 at the start\t42 12 40 00 7F 00 41 F7\n",
            "nolv-cli: line 1, column 10: \"4G\" is not a hex byte: the message before it ends there\n");
        row("a message over two lines", Args({"decode"}), "  F0 41 10 42 12\n40 00 7F 00 41 F7\n", 0,
            "GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n", "");
        row("nothing but text", Args({"decode", "hello", "world"}), "", 1, "",
            "nolv-cli: line 1: not a message: \"hello\"\nnolv-cli: line 2: not a message: \"world\"\n");
        row("control characters shown", Args({"decode"}),
            "a\x01"
            "b\n",
            1, "", "nolv-cli: line 1: not a message: \"a\\x01b\"\n");
    }
    void decodeText() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Ran r = RunCli(args, input);
        QCOMPARE(r.error(), err);
        QCOMPARE(r.text(), out);
        QCOMPARE(r.code, code);
    }

    void decodeJsonNamesLines() {
        const Ran r = RunCli(Args({"--json", "decode"}), "hello\nF0 7E 7F 09 01 F7\n");
        QCOMPARE(r.code, 1);
        QCOMPARE(r.error(), QStringLiteral("nolv-cli: line 1: not a message: \"hello\"\n"));
        const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].toObject().value(QStringLiteral("line")).toInt(), 2);
        QCOMPARE(rows[0].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("gm_system_on"));
    }

    void decodeInputLimit() {
        const QString limit = QStringLiteral("nolv-cli: input refused: decode reads at most 64 MiB (67108864 bytes)\n");
        // A stream without end: what was decoded before the limit stands.
        const Ran zeros = RunCli(Args({"decode", "--syx", "/dev/zero"}), {}, QStringLiteral("/dev/null"));
        QCOMPARE(zeros.code, 2);
        QCOMPARE(zeros.error(), limit);
        // A file known to be larger is refused before anything is printed, named or
        // given on standard input.
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("big.syx"));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(100 * 1000 * 1000));
        f.close();
        const Ran named = RunCli({QStringLiteral("decode"), QStringLiteral("--syx"), big});
        QCOMPARE(named.code, 2);
        QCOMPARE(named.out, QByteArray());
        QCOMPARE(named.error(), limit);
        QProcess p;
        p.setStandardInputFile(big);
        p.start(QStringLiteral(NOLV_CLI_EXE), {QStringLiteral("decode")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), limit);
    }

    void fatalErrorIsNeverSilenced() {
        // Libraries' chatter on standard error is silenced while a command runs; the
        // program's own last words are not. Address-space limits from below where
        // the program starts up to where the command has all it needs (the .mid
        // keeps every message): every run either finishes or says why it stopped.
        if (qEnvironmentVariableIsSet("ASAN_OPTIONS")) QSKIP("the address sanitizer needs an unlimited address space");
        QTemporaryDir dir;
        const QString syx = dir.filePath(QStringLiteral("resets.syx"));
        QFile f(syx);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Hex("F0 41 10 42 12 40 00 7F 00 41 F7").repeated(400000));
        f.close();
        int stopped = 0;
        bool finished = false;
        for (int mb = 32; mb <= 1024 && !finished; mb += 8) {
            QProcess p;
            p.setChildProcessModifier([mb] {
                const rlimit limit{rlim_t(mb) << 20, rlim_t(mb) << 20};
                ::setrlimit(RLIMIT_AS, &limit);
            });
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(QStringLiteral(NOLV_CLI_EXE), {QStringLiteral("decode"), QStringLiteral("--syx"), syx,
                                                   QStringLiteral("--mid"), dir.filePath(QStringLiteral("out.mid"))});
            QVERIFY(p.waitForFinished(60000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            finished = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            QVERIFY2(finished || !err.isEmpty(), qPrintable(QStringLiteral("%1 MiB: ended without a word").arg(mb)));
            if (err == QLatin1String("nolv-cli: stopped: out of memory\n")) {
                QCOMPARE(p.exitCode(), 3);
                ++stopped;
            }
        }
        QVERIFY(finished);
        QVERIFY(stopped > 0);
    }

    void decodeSyxFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.syx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Hex("F0 41 10 42 12 40 03 00 01 40 7C F7 F0 41 10 42 12 40 03 03 0A 30 F7"));
        f.close();
        const Ran r = RunCli({QStringLiteral("decode"), QStringLiteral("--syx"), path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.text(),
                 QString::fromUtf8("EFX Type: 16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"
                                   "EFX Parameter: Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n"));
        // Raw bytes from standard input, and what --syx wrote reads back the same.
        const Ran back = RunCli(Args({"decode", "--syx", "-"}), RunCli(Args({"--syx", "-", "gs"})).out);
        QCOMPARE(back.text(), QStringLiteral("GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n"));
    }

    // 'decode FILE' reads the file, told by its content: raw bytes, a Standard MIDI
    // File, or text; a broken .mid names its fault.
    void decodeFileArgument_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const char* reset = "GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n";
        QTest::newRow("raw bytes") << Hex("F0 41 10 42 12 40 00 7F 00 41 F7") << 0 << QString(reset) << QString();
        QTest::newRow("raw bytes, an empty message first")
            << Hex("F0 F7 F0 41 10 42 12 40 00 7F 00 41 F7") << 1
            << QStringLiteral("invalid: no manufacturer ID\tF0 F7\n") + reset << QString();
        QTest::newRow("standard midi file")
            << Hex("4D546864 00000006 0000 0001 01E0 4D54726B 00000011 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 "
                   "00 FF 2F 00")
            << 0 << QString(reset) << QString();
        QTest::newRow("text") << QByteArray("0001:01:000 SysEx F0 41 10 42 12 40 00 7F 00 41 F7\n") << 0
                              << QString(reset) << QString();
        // F0 leads a four-byte character in UTF-8 text: followed by 80-BF it is text.
        QTest::newRow("text starting with a four-byte character")
            << QByteArray("\xF0\x9F\x8E\xB9 F0 41 10 42 12 40 00 7F 00 41 F7\n") << 0 << QString(reset) << QString();
        QTest::newRow("five-byte delta time")
            << Hex("4D546864 00000006 0000 0001 01E0 4D54726B 00000008 8181818101 FF2F00") << 2 << QString()
            << QStringLiteral("a delta time is longer than the standard's 4 bytes in track 1\n");
    }
    void decodeFileArgument() {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const Ran r = RunCli({QStringLiteral("decode"), path});
        QCOMPARE(r.text(), out);
        QCOMPARE(r.error(), err.isEmpty() ? QString() : QStringLiteral("nolv-cli: cannot read ") + path + ": " + err);
        QCOMPARE(r.code, code);
    }

    // A song's .mid of a million empty system-exclusive events (4 MiB) is read
    // event by event: 'decode --setting' gets through it with far less memory than
    // one record per event would take.
    void tinyEventsFitInLittleMemory() {
        if (qEnvironmentVariableIsSet("ASAN_OPTIONS")) QSKIP("the address sanitizer needs an unlimited address space");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tiny.mid"));
        QByteArray track =
            Hex("00 F0 0B 41 10 42 12 40 03 00 01 40 7C F7").append(Hex("00 F0 01 F7").repeated(1000000));
        track.append(Hex("00 FF 2F 00"));
        QByteArray file = Hex("4D546864 00000006 0000 0001 01E0 4D54726B");
        const auto n = track.size();
        file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n)).append(track);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QProcess p;
        p.setChildProcessModifier([] {
            const rlimit limit{rlim_t(160) << 20, rlim_t(160) << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral(NOLV_CLI_EXE),
                {QStringLiteral("decode"), QStringLiteral("--setting"), QStringLiteral("--syx"), path});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("nolv-cli setting 16\n"));
        QCOMPARE(p.exitCode(), 1);  // the empty events are named as not used
    }

    // What the windows show with full-width colons and blanks for layout prints
    // plain: ASCII colons, single blanks, none leading, in every text the command
    // line writes.
    void plainTextForScripts() {
        for (const char* which : {"insertion", "system", "sub"}) {
            const QString table = RunCli(Args({"table", which})).text();
            QVERIFY(!table.isEmpty());
            QVERIFY2(!table.contains(QString::fromUtf8("：")), which);
            QVERIFY2(!table.contains(QString::fromUtf8("　")), which);
            QVERIFY2(!table.contains(QStringLiteral("  ")), which);
            QVERIFY2(!table.contains(QStringLiteral("\t ")), which);
        }
        QVERIFY(RunCli(Args({"assign", "1", "on"})).text().contains(QStringLiteral("Part:1 ON")));
        const Ran json = RunCli(Args({"--json", "decode", "F0 41 10 42 12 40 41 22 01 5C F7"}));
        const QJsonObject o = QJsonDocument::fromJson(json.out).array()[0].toObject();
        QCOMPARE(o.value(QStringLiteral("description")).toString(), QStringLiteral("EFX Assign Part: Part:1 ON"));
        QCOMPARE(o.value(QStringLiteral("parameter")).toString(), QStringLiteral("Part:1"));
    }

    // Types are named with or without the list's hyphens and blanks; a name that is
    // none is refused with the closest ones.
    void typeNamesFoldHyphens() {
        const Ran stereoEq = RunCli(Args({"setting", "Stereo EQ"}));
        QCOMPARE(stereoEq.error(), QString());
        QCOMPARE(stereoEq.text(), QStringLiteral("01 Stereo -EQ\tF0 41 10 42 12 40 03 00 01 00 3C F7\n"));
        QCOMPARE(RunCli(Args({"type", "stereo-eq"})).out, stereoEq.out);
        const Ran refused = RunCli(Args({"type", "Stereo Flanjer"}));
        QCOMPARE(refused.code, 2);
        QCOMPARE(refused.error(),
                 QStringLiteral("nolv-cli: unknown type \"Stereo Flanjer\": expected 0-64 or one of "
                                "\"10 StereoFlanger\", \"11 StepFlanger\", \"01 Stereo -EQ\", \"21 Stereo "
                                "Delay\", \"42 EH > Flanger\" (the closest of 65; see 'nolv-cli types')\n"));
    }

    void tableHeaders_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("sample");
        QTest::newRow("insertion") << "insertion"
                                   << "type\tposition\tparameter\taddress\tmin\tmax\tvalue\ttext\tmessage"
                                   << QString::fromUtf8(
                                          "16 HexaChorus\t0\tPre Dly\t40 03 03\t0\t127\t10\t1.0 ms\t"
                                          "F0 41 10 42 12 40 03 03 0A 30 F7");
        QTest::newRow("system") << "system"
                                << "effect\tkind\tposition\tentry\taddress\tmin\tmax\tvalue\ttext\tdescription\tmessage"
                                << QString::fromUtf8(
                                       "EQ\tParam.\t0\t[88] EQ ON\t40 40 20\t1\t16\t10\tPart:10\t"
                                       "EQ: [88] EQ ON [Part:10]\tF0 41 10 42 12 40 40 20 01 5F F7");
        QTest::newRow("sub") << "sub"
                             << "setting\tchoice\tvalue\ttext\tdescription\tmessage"
                             << QString::fromUtf8(
                                    "EFX Send Level to\tChorus\t100\t100/127\tChorus[100]\t"
                                    "F0 41 10 42 12 40 03 18 64 41 F7");
    }
    void tableHeaders() {
        QFETCH(QString, which);
        QFETCH(QString, header);
        QFETCH(QString, sample);
        const Ran r = RunCli({QStringLiteral("table"), which});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.text().split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), header);
        QVERIFY2(lines.contains(sample), qPrintable(sample));
        const qsizetype columns = header.count(QLatin1Char('\t'));
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) QCOMPARE(lines[i].count(QLatin1Char('\t')), columns);
        QCOMPARE(lines.last(), QString());
    }

    void insertionTableCoversEveryType() {
        const Ran r = RunCli(Args({"table", "insertion"}));
        QVERIFY(r.text().contains(QStringLiteral("\n01 Stereo -EQ\t0\t")));
        QVERIFY(r.text().contains(QStringLiteral("\n64 PH / AutoWah\t")));
        QVERIFY(!r.text().contains(QStringLiteral("\n00 Thru")));
        // The last value of 16 HexaChorus " Depth Dev" (44-84).
        QVERIFY(r.text().contains(QStringLiteral("\n16 HexaChorus\t4\tDepth Dev\t40 03 07\t44\t84\t84\t")));
        QVERIFY(!r.text().contains(QStringLiteral("\n16 HexaChorus\t4\tDepth Dev\t40 03 07\t44\t84\t85\t")));
    }

    void deviceIdInTable() {
        const Ran r = RunCli(Args({"table", "sub", "--device-id", "7F"}));
        QCOMPARE(r.code, 0);
        QVERIFY(r.text().contains(QStringLiteral("\tF0 41 7F 42 12 40 03 18 64 41 F7\n")));
        QVERIFY(!r.text().contains(QStringLiteral("F0 41 10")));
    }

    void failedWriteIsReported() {
        const Ran r = RunCli(Args({"gm"}), {}, QStringLiteral("/dev/full"));
        QCOMPARE(r.code, 3);
        QCOMPARE(r.error(), QStringLiteral("nolv-cli: cannot write standard output: No space left on device\n"));
    }

    void closedPipeEndsQuietly_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("first");
        QTest::newRow("table") << "table insertion"
                               << "type\tposition\tparameter\taddress\tmin\tmax\tvalue\ttext\tmessage\n";
        QTest::newRow("decode") << "decode --syx /dev/zero"
                                << "invalid: no F0 at the start; no F7 at the end\t00 00 00 00 00 00 00 00 00 00 00 00 "
                                   "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 … (65536 bytes)\n";
    }
    void closedPipeEndsQuietly() {
        // The reader takes one line and goes away: nolv-cli ends as cat would, by
        // SIGPIPE (141 in the shell), with nothing on standard error.
        QFETCH(QString, command);
        QFETCH(QString, first);
        QTemporaryDir dir;
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(
            QStringLiteral("/bin/bash"),
            {QStringLiteral("-c"),
             QStringLiteral("set -o pipefail; \"$0\" %1 2> err | head -n 1 > first; echo \"status $?\"").arg(command),
             QStringLiteral(NOLV_CLI_EXE)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("status 141\n"));
        QFile err(dir.filePath(QStringLiteral("err")));
        QVERIFY(err.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(err.readAll()), QString());
        QFile line(dir.filePath(QStringLiteral("first")));
        QVERIFY(line.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(line.readAll()), first);
    }

    void help() {
        const Ran tool = RunCli(Args({"--help"}));
        QCOMPARE(tool.code, 0);
        QVERIFY(tool.text().startsWith(QLatin1String("Usage: nolv-cli [options] COMMAND [ARGUMENTS...]\n")));
        for (const char* word : {"  types\n",
                                 "  params TYPE\n",
                                 "  type TYPE\n",
                                 "  assign PART on|off\n",
                                 "  param TYPE PARAMETER VALUE\n",
                                 "  sys macro EFFECT MACRO",
                                 "  sub send TARGET LEVEL",
                                 "  gm\n",
                                 "  gs\n",
                                 "  table insertion|system|sub|part\n",
                                 "  decode [FILE | MESSAGE...]\n",
                                 "  ports\n",
                                 "--json",
                                 "--syx <FILE>",
                                 "--mid <FILE>",
                                 "--send <PORT>",
                                 "--device-id <ID>",
                                 "--type <TYPE>",
                                 "--version",
                                 "Exit status: 0"})
            QVERIFY2(tool.text().contains(QString::fromUtf8(word)), word);

        const Ran param = RunCli(Args({"param", "--help"}));
        QCOMPARE(param.code, 0);
        QVERIFY(param.text().startsWith(QLatin1String("Usage: nolv-cli [options] param TYPE PARAMETER VALUE\n")));
        QVERIFY(!param.text().contains(QLatin1String("--type")));
        QCOMPARE(RunCli(Args({"help", "param"})).out, param.out);

        const Ran decode = RunCli(Args({"help", "decode"}));
        QVERIFY(decode.text().contains(QLatin1String("--type <TYPE>")));
        QVERIFY(!decode.text().contains(QLatin1String("--device-id")));
        QVERIFY(decode.text().contains(QLatin1String("--send <PORT>")));

        const Ran ports = RunCli(Args({"help", "ports"}));
        QVERIFY(ports.text().startsWith(QLatin1String("Usage: nolv-cli [options] ports\n")));
        QVERIFY(ports.text().contains(QLatin1String("--json")));
        QVERIFY(!ports.text().contains(QLatin1String("--send <PORT>")));
    }

    void version() {
        const Ran r = RunCli(Args({"--version"}));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.text(), QStringLiteral("nolv-cli 3.8.3\n"));
    }

    void unreadableStandardInput() {
        // A failing read cannot be staged with a real process; the library is the program's own.
        std::string written;
        nolv::cli::Io io;
        io.readStdin = [](std::span<char>) { return std::ptrdiff_t(-1); };
        io.writeStdout = [&written](std::string_view s) {
            written += s;
            return true;
        };
        io.writeStderr = [&written](std::string_view s) { written += s; };
        const nolv::cli::Outcome o = nolv::cli::Run({"decode"}, io);
        QCOMPARE(QString::fromStdString(written), QString());
        QCOMPARE(o.status, 2);
        QCOMPARE(QString::fromStdString(o.out), QString());
        QCOMPARE(QString::fromStdString(o.err), QStringLiteral("nolv-cli: cannot read standard input\n"));
    }

    void listings() {
        const Ran types = RunCli(Args({"types"}));
        QCOMPARE(types.code, 0);
        QCOMPARE(types.text().count(QStringLiteral("\n  ")), 65);
        QVERIFY(types.text().startsWith(QString::fromUtf8("Filter\n  00 Thru (No Effect)\n  01 Stereo -EQ\n")));
        const Ran params = RunCli(Args({"params", "17"}));
        QCOMPARE(
            params.text(),
            QStringLiteral("0\tPre Dly\tLSB 03\t0-127\n1\tCho Rate\tLSB 04\t0-127\n2\tCho Depth\tLSB 05\t0-127\n"
                           "3\tTrem Phase\tLSB 06\t0-90\n4\t+Trem Rate\tLSB 07\t0-127\n5\tTrem Sep\tLSB 08\t0-127\n"
                           "6\t#Balance\tLSB 12\t0-127\n7\tLow Gain\tLSB 13\t52-76\n8\tHi Gain\tLSB 14\t52-76\n"
                           "9\tLevel\tLSB 16\t0-127\n"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
