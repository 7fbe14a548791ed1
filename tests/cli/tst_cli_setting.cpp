// nolv-cli setting and preset, run as the real program: a whole setting's lines in
// the module's order, its names and values, bad input, and presets kept in the
// user's data folder.

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/cli_run.hpp"
#include "support/mido.hpp"

namespace {

using nolv::test::Ran;

// Runs nolv-cli with XDG_DATA_HOME pointed at the given folder, so presets are saved to and read
// from dataHome/nolv-manager/presets and never the user's own data folder; input is handed on to
// the program, and 'decode --setting' reads its lines from it.
Ran RunCli(const QStringList& args, const QString& dataHome, const QByteArray& input = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the system environment is kept as it is: only the data folder is replaced.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return nolv::test::RunCli(args, input, {}, env);
}

}  // namespace

// Every test runs nolv-cli as a separate process through RunCli. data_ is one temporary data
// folder shared by the tests that do not look at presets; the preset tests make their own, so
// earlier saves cannot show up in their lists.
class TestCliSetting : public QObject {
    Q_OBJECT

    QTemporaryDir data_;

private slots:
    // Each row pairs the arguments with the whole expected standard output: one line per message,
    // holding the description, the hex message and, for a value that was set, its value text,
    // tab-separated, in the module's order rather than the order the arguments came in.
    void lines_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        // The GS Reset from --reset comes first, then the type, its parameter, the send and the
        // part switches; Part:1 ON precedes Part:B16 OFF although it was given after it. "Pre
        // Dly=1.0 ms" is found by its value text and sent as value 10 (0A).
        QTest::newRow("type, parameter by name and value text, sends, parts")
            << QStringList{"setting", "16", "Pre Dly=1.0 ms", "reverb=40", "partb16=off", "part1=on", "--reset"}
            << "GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n"
               "16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"
               "Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n"
               "EFX Send Level to: Reverb[40]\tF0 41 10 42 12 40 03 17 28 7E F7\t40/127\n"
               "Part:1 ON\tF0 41 10 42 12 40 41 22 01 5C F7\n"
               "Part:B16 OFF\tF0 41 10 42 12 50 4F 22 00 3F F7\n";
        // With "-" there is no insertion type, so only fixed names are taken; here the lines come
        // in address order (40 01 38, 40 02 01, 40 4F 20), not in argument order.
        QTest::newRow("no type, system rows by fixed names")
            << QStringList{"setting", "-", "eqpart16=on", "chorus.macro=Chorus3(Default)", "eq.low-gain=-12dB"}
            << "Chorus: Chorus3(Default)\tF0 41 10 42 12 40 01 38 02 05 F7\tChorus3(Default)\n"
               "EQ: [88] EQ Low Gain [52]\tF0 41 10 42 12 40 02 01 34 09 F7\t-12dB\n"
               "EQ: [88] EQ ON [Part:16]\tF0 41 10 42 12 40 4F 20 01 50 F7\tPart:16\n";
        // --device-id 11 puts 11 in the third byte of every message; of the two "1=" values only
        // the later one, 64 (40), is sent.
        QTest::newRow("parameter by position, device ID, later wins")
            << QStringList{"--device-id", "11", "setting", "21", "1=1", "1=64"}
            << "21 Stereo Delay\tF0 41 11 42 12 40 03 00 01 50 6C F7\n"
               "Dly Tm R, value=64\tF0 41 11 42 12 40 03 04 40 79 F7\t14 ms\n";
        // The part switch (Part:3 ON) comes before every mix line, and the mix runs part by part
        // (1, 2, 10, 11, 16, then B1) whatever the argument order. Pan L10 is 64 - 10 = 54 (36), C
        // is 64 (40), random is 0; part 10 sits at 40 10 and part 11 at 40 1A.
        QTest::newRow("parts' mix after the part switches, part by part")
            << QStringList{"setting",          "-",
                           "part1.reverb=64",  "part16.pan=C",
                           "part2.pan=random", "part10.level=100",
                           "part11.reverb=64", "partb1.delay=127",
                           "part1.pan=L10",    "part3=on"}
            << "Part:3 ON\tF0 41 10 42 12 40 43 22 01 5A F7\n"
               "Part 1 Pan: L10\tF0 41 10 42 12 40 11 1C 36 5D F7\tL10\n"
               "Part 1 Reverb Send: 64\tF0 41 10 42 12 40 11 22 40 4D F7\t64\n"
               "Part 2 Pan: Rnd\tF0 41 10 42 12 40 12 1C 00 12 F7\tRnd\n"
               "Part 10 Level: 100\tF0 41 10 42 12 40 10 19 64 33 F7\t100\n"
               "Part 11 Reverb Send: 64\tF0 41 10 42 12 40 1A 22 40 44 F7\t64\n"
               "Part 16 Pan: C\tF0 41 10 42 12 40 1F 1C 40 45 F7\tC\n"
               "Part B1 Delay Send: 127\tF0 41 10 42 12 50 11 2C 7F 74 F7\t127\n";
    }
    // Error output must be empty and the status 0; standard output must match byte for byte, order
    // included.
    void lines() {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        // Each row uses the shared data folder: none of these rows touches presets.
        const Ran r = RunCli(args, data_.path());
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.text(), out);
        QCOMPARE(r.code, 0);
    }

    // Every row is refused: the test expects the exact message, empty standard output and status
    // 2.
    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("nothing set") << QStringList{"setting", "-"}
                                     << "nolv-cli: the setting sets nothing: give a type or NAME=VALUE\n";
        QTest::newRow("no equals") << QStringList{"setting", "16", "reverb"}
                                   << "nolv-cli: expected NAME=VALUE, got \"reverb\" (see 'nolv-cli help setting')\n";
        // reverb.character takes 0-7, so 8 is one past the top; the message names the first and
        // last value texts.
        QTest::newRow("out of range")
            << QStringList{"setting", "-", "reverb.character=8"}
            << "nolv-cli: value 8 for \"reverb.character\" is out of range: expected 0-7 or a "
               "value text (value texts \"0/7\" ... \"7/7\")\n";
        QTest::newRow("part switch") << QStringList{"setting", "-", "part3=maybe"}
                                     << "nolv-cli: unknown switch \"maybe\": expected on or off\n";
        QTest::newRow("no type for a parameter")
            << QStringList{"setting", "-", "Pre Dly=3"}
            << "nolv-cli: unknown name \"Pre Dly\": no insertion type is given and it is none of the fixed names (see "
               "'nolv-cli help setting')\n";
        // Pan ends at R63, and L64 would be 64 - 64 = 0, the value Rnd already takes, so L64 is an
        // unknown value.
        QTest::newRow("pan past its end")
            << QStringList{"setting", "-", "part1.pan=L64"}
            << "nolv-cli: unknown value \"L64\" for \"part1.pan\": expected 0-127 or a value text (value texts "
               "\"Rnd\" ... \"R63\") (see 'nolv-cli help values')\n";
        // With no type given, part17.level matches no fixed name, so it is told as an unknown
        // name, not as a part out of range.
        QTest::newRow("no part 17") << QStringList{"setting", "-", "part17.level=1"}
                                    << "nolv-cli: unknown name \"part17.level\": no insertion type is given and it is "
                                       "none of the fixed names (see 'nolv-cli help setting')\n";
        // --reset is only for setting and preset save; with gs it is refused, naming the commands
        // it belongs to.
        QTest::newRow("reset elsewhere")
            << QStringList{"gs", "--reset"}
            << "nolv-cli: --reset does not apply to 'gs': it is for setting and preset save\n";
    }
    // A refusal prints nothing on standard output, only the one error line.
    void badInput() {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Ran r = RunCli(args, data_.path());
        QCOMPARE(r.error(), err);
        QCOMPARE(r.text(), QString());
        QCOMPARE(r.code, 2);
    }

    // decode --setting of setting's output gives back the setting's command line,
    // in its one spelling (names fixed, values as numbers), and that line sends the
    // same messages.
    void decodeGivesBackTheCommand_data() {
        // Each row pairs a setting's arguments with the one command line that decode --setting
        // must print for its output: names become positions or fixed names, texts become numbers,
        // and rows follow address order.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        // "Pre Dly" is parameter 0 of type 16 and 1.0 ms is value 10, hence 0=10; hall2 is reverb
        // macro 4; --reset is written right after "setting".
        QTest::newRow("reset, type, names and texts")
            << QStringList{"setting", "16", "Pre Dly=1.0 ms", "partb16=off", "reverb.macro=hall2", "--reset"}
            << "nolv-cli setting --reset 16 0=10 reverb.macro=4 partb16=off\n";
        QTest::newRow("no type") << QStringList{"setting", "-", "eq.low-gain=-12dB", "depth2=0", "eqpart10=on"}
                                 << "nolv-cli setting - eq.low-gain=52 depth2=0 eqpart10=on\n";
        // L10 comes back as 54, and the parts follow the setting's own line order (part1, part10,
        // partb1), not the argument order.
        QTest::newRow("parts' mix") << QStringList{"setting", "-", "partb1.delay=127", "part1.pan=L10",
                                                   "part10.level=0"}
                                    << "nolv-cli setting - part1.pan=54 part10.level=0 partb1.delay=127\n";
    }
    // Three runs chained: setting's output is fed to decode --setting, and decode's line, less its
    // leading "nolv-cli", is run again; its output must equal the first run's, so the round trip
    // loses nothing.
    void decodeGivesBackTheCommand() {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        const Ran first = RunCli(args, data_.path());
        QCOMPARE(first.code, 0);
        // The first run's standard output is passed as input, so decode reads the printed lines,
        // not a file.
        const Ran decoded = RunCli({"decode", "--setting"}, data_.path(), first.out);
        QCOMPARE(decoded.error(), QString());
        QCOMPARE(decoded.text(), line);
        QCOMPARE(decoded.code, 0);
        // The expected lines hold no quoted or spaced values, so splitting on spaces gives the
        // arguments back.
        QStringList again = line.trimmed().split(' ');
        again.removeFirst();  // "nolv-cli"
        // The rerun must give the very same lines as the first run, messages included.
        QCOMPARE(RunCli(again, data_.path()).text(), first.text());
    }

    // A file written with --syx and one written with --mid are both read back through --syx, which
    // also takes a standard MIDI file, and both give the same line.
    void decodeSettingOfFiles() {
        QTemporaryDir dir;
        for (const char* file : {"s.syx", "s.mid"}) {
            const QString path = dir.filePath(file);
            // The option follows the file's extension, so each file is written in its own format.
            const QString option = QString::fromLatin1(file).endsWith(".syx") ? "--syx" : "--mid";
            QCOMPARE(RunCli({"setting", "21", "1=64", option, path}, data_.path()).code, 0);
            // decode reads both files through the same --syx option.
            const Ran r = RunCli({"decode", "--setting", "--syx", path}, data_.path());
            QCOMPARE(r.text(), QStringLiteral("nolv-cli setting 21 1=64\n"));
            QCOMPARE(r.code, 0);
        }
        // What cannot be used is said, and gives status 1.
        const Ran r = RunCli(
            {"decode", "--setting", "F0 41 10 42 12 40 03 03 0A 30 F7 F0 41 10 42 12 40 41 22 01 5C F7"}, data_.path());
        // The first message, an insertion parameter at 40 03 03, has no type message before it and
        // is left out; the second, part 1's switch, is kept.
        QCOMPARE(r.text(), QStringLiteral("nolv-cli setting - part1=on\n"));
        // Messages are counted from 1 in the note.
        QCOMPARE(r.error(),
                 QStringLiteral("nolv-cli: message 1 not used: insertion parameter before any type message: the "
                                "type it belongs to is not known\n"));
        // Status 1: a result was given, but part of the input was not used.
        QCOMPARE(r.code, 1);
    }

    // Plain decode reads a .mid as its system-exclusive events: the same lines as the
    // .syx of the same setting, nothing taken for invalid.
    void decodeOfMidiFile() {
        QTemporaryDir dir;
        // The same setting is written once per format, so the two decodes can be compared line for
        // line.
        const QString syx = dir.filePath("s.syx");
        const QString mid = dir.filePath("s.mid");
        QCOMPARE(RunCli({"setting", "21", "1=64", "--syx", syx}, data_.path()).code, 0);
        QCOMPARE(RunCli({"setting", "21", "1=64", "--mid", mid}, data_.path()).code, 0);
        const Ran fromSyx = RunCli({"decode", "--syx", syx}, data_.path());
        // The .mid goes through --syx as well.
        const Ran fromMid = RunCli({"decode", "--syx", mid}, data_.path());
        QCOMPARE(fromMid.error(), QString());
        QCOMPARE(fromMid.code, 0);
        // Two lines: the type and parameter 1, one for each system-exclusive event of the setting.
        QCOMPARE(fromMid.text().count('\n'), 2);
        QVERIFY2(fromMid.text().contains("\tF0 41 10 42 12 40 03 04 40 79 F7"), qPrintable(fromMid.text()));
        QCOMPARE(fromMid.text(), fromSyx.text());
        // A file that says it is a .mid and is not one is refused.
        QFile broken(dir.filePath("broken.mid"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file starts with the MIDI header tag but holds no complete header, so it cannot be
        // read as a .mid.
        broken.write("MThd\0\0");
        broken.close();
        const Ran r = RunCli({"decode", "--syx", broken.fileName()}, data_.path());
        // Status 2 with the file's name: an unreadable file counts as bad input.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.error().startsWith("nolv-cli: cannot read " + broken.fileName() + ": "), qPrintable(r.error()));
    }

    // The mix's reference sheet: every value of every part, with its name, address
    // and default; part 10 at x = 0, part 11 at x = A, port B at 50 1x.
    void partTable() {
        // 'table part' prints a header line, then one row for each part, parameter and value.
        const Ran r = RunCli({"table", "part"}, data_.path());
        QCOMPARE(r.code, 0);
        const QStringList lines = r.text().split('\n', Qt::SkipEmptyParts);
        // 32 parts (A01-A16, B01-B16) times 5 parameters (level, pan, chorus, reverb, delay) times
        // 128 values (0-127) gives 20480 rows, plus the header.
        QCOMPARE(lines.size(), 1 + 32 * 5 * 128);
        QCOMPARE(lines[0], QStringLiteral(
                               "part\tname\tparameter\taddress\tmin\tmax\tdefault\tvalue\ttext\tdescription\tmessage"));
        // The first row is part A01's level at value 0, with its default of 100 beside it.
        QCOMPARE(lines[1], QStringLiteral("A01\tpart1.level\tLevel\t40 11 19\t0\t127\t100\t0\t0\tPart 1 Level: 0\t"
                                          "F0 41 10 42 12 40 11 19 00 16 F7"));
        QVERIFY(
            lines.contains(QStringLiteral("A10\tpart10.level\tLevel\t40 10 19\t0\t127\t100\t100\t100\t"
                                          "Part 10 Level: 100\tF0 41 10 42 12 40 10 19 64 33 F7")));
        QVERIFY(
            lines.contains(QStringLiteral("A11\tpart11.reverb\tReverb Send\t40 1A 22\t0\t127\t40\t64\t64\t"
                                          "Part 11 Reverb Send: 64\tF0 41 10 42 12 40 1A 22 40 44 F7")));
        // The value column holds the number and the text column its text: L10 is 54 (36).
        QVERIFY(
            lines.contains(QStringLiteral("A01\tpart1.pan\tPan\t40 11 1C\t0\t127\t64\t54\tL10\t"
                                          "Part 1 Pan: L10\tF0 41 10 42 12 40 11 1C 36 5D F7")));
        // The last row is port B's part 16 delay send at 127: rows run port A, then port B, each
        // parameter's values from 0 to 127.
        QCOMPARE(lines.last(), QStringLiteral("B16\tpartb16.delay\tDelay Send\t50 1F 2C\t0\t127\t0\t127\t127\t"
                                              "Part B16 Delay Send: 127\tF0 41 10 42 12 50 1F 2C 7F 66 F7"));
    }

    // A name in Shift-JIS (copied from an old Windows machine) is the bytes it is:
    // saved under them, listed as them and shown by them.
    void presetNamedInShiftJis() {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        // "セル" in Shift-JIS: no UTF-8, so the shell makes the argument from its bytes.
        const auto run = [&](const char* script) {
            QProcess p;
            p.setProcessEnvironment(env);
            // With "sh -c", the argument after the script becomes $0, so the script runs the
            // program by that path; exec makes nolv-cli's own status the one Finish sees.
            p.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QString::fromLatin1(script), QStringLiteral(NOLV_CLI_EXE)});
            // A shell that does not start gives an empty Ran instead of a result.
            return p.waitForStarted() ? nolv::test::Finish(p) : nolv::test::Ran{};
        };
        // printf with octal escapes builds the name's bytes inside the shell, so they reach the
        // program's arguments with no text conversion on the test's side.
        const Ran saved = run(R"sh(exec "$0" preset save "$(printf '\203Z\203\213')" - reverb.macro=hall2)sh");
        QCOMPARE(saved.code, 0);
        std::vector<std::string> files;
        // The folder is listed with std::filesystem and native() names, which on POSIX are raw
        // bytes, so the check sees the file name exactly as it is stored.
        for (const auto& e : std::filesystem::directory_iterator(home.filePath("nolv-manager/presets").toStdString()))
            files.push_back(e.path().filename().native());
        // The only file there is named by the given bytes with .syx appended.
        QCOMPARE(files, std::vector<std::string>{"\x83Z\x83\x8B.syx"});
        const Ran shown = run(R"sh(exec "$0" preset show "$(printf '\203Z\203\213')")sh");
        QCOMPARE(shown.code, 0);
        QCOMPARE(shown.text(),
                 QStringLiteral("Reverb: Hall2(Default)\tF0 41 10 42 12 40 01 30 04 0B F7\tHall2(Default)\n"));
        const Ran listed = run(R"sh(exec "$0" preset list)sh");
        // Compared through out, the raw output bytes, since the name is not valid UTF-8.
        QCOMPARE(listed.out, QByteArray("\x83Z\x83\x8B\n"));
    }

    // A preset keeps the mix: saved, listed as a setting, shown with the same lines.
    void presetKeepsTheMix() {
        QTemporaryDir home;
        // preset save prints the lines that setting would print, and writes the file under the
        // given name.
        const Ran saved = RunCli({"preset", "save", "Mix", "-", "part11.reverb=64", "partb1.delay=127"}, home.path());
        QCOMPARE(saved.code, 0);
        QCOMPARE(saved.text(), QStringLiteral("Part 11 Reverb Send: 64\tF0 41 10 42 12 40 1A 22 40 44 F7\t64\n"
                                              "Part B1 Delay Send: 127\tF0 41 10 42 12 50 11 2C 7F 74 F7\t127\n"));
        // Showing the preset must print exactly the lines save printed.
        QCOMPARE(RunCli({"preset", "show", "Mix"}, home.path()).text(), saved.text());
        // The preset is a plain .syx: decode --setting reads it by its path in the data folder.
        const Ran decoded =
            RunCli({"decode", "--setting", "--syx", home.filePath("nolv-manager/presets/Mix.syx")}, home.path());
        QCOMPARE(decoded.text(), QStringLiteral("nolv-cli setting - part11.reverb=64 partb1.delay=127\n"));
    }

    // --controllers: port A's mix as control changes on the part's channel, in the
    // lines and the .mid (read back by mido); port B's and a random pan stay data
    // sets, said once. decode --setting reads the controllers back.
    void mixAsControllers() {
        QTemporaryDir dir;
        const QString mid = dir.filePath("mix.mid");
        const Ran r = RunCli({"setting", "-", "part10.level=100", "part11.reverb=64", "part1.pan=random",
                              "partb1.delay=127", "partb2.level=1", "--controllers", "--mid", mid},
                             data_.path());
        // Port A parts go out as control changes on the part's own channel: part 10 on B9 and part
        // 11 on BA; CC7 is level and CC91 reverb send.
        QCOMPARE(r.code, 0);
        // A random pan (value 0) has no controller form and stays a data set, as do both port B
        // rows.
        QCOMPARE(r.text(), QStringLiteral("Part 1 Pan: Rnd\tF0 41 10 42 12 40 11 1C 00 13 F7\tRnd\n"
                                          "Part 10 Level: 100 (CC7)\tB9 07 64\t100\n"
                                          "Part 11 Reverb Send: 64 (CC91)\tBA 5B 40\t64\n"
                                          "Part B1 Delay Send: 127\tF0 41 10 42 12 50 11 2C 7F 74 F7\t127\n"
                                          "Part B2 Level: 1\tF0 41 10 42 12 50 12 19 01 04 F7\t1\n"));
        // The port B note comes once, although two port B rows were given.
        QCOMPARE(r.error(), QStringLiteral("nolv-cli: note: the parts of port B have no MIDI channel of their own on "
                                           "one port: their mix stays system-exclusive\n"));
        // MidoDump prints the file as mido reads it: one track at 480 ticks, events 20 ticks apart
        // in line order; mido counts channels from 0, so part 10 is channel 9.
        QCOMPARE(nolv::test::MidoDump(mid),
                 (QStringList{"type 0 division 480 tracks 1", "0 sysex 41 10 42 12 40 11 1C 00 13",
                              "20 control_change channel 9 control 7 value 100",
                              "40 control_change channel 10 control 91 value 64", "60 sysex 41 10 42 12 50 11 2C 7F 74",
                              "80 sysex 41 10 42 12 50 12 19 01 04", "100 end_of_track"}));
        // decode --setting turns the controllers back into part names: CC7 on part 10's channel
        // reads as part10.level.
        const Ran decoded = RunCli({"decode", "--setting", "--syx", mid}, data_.path());
        QCOMPARE(decoded.error(), QString());
        QCOMPARE(decoded.text(),
                 QStringLiteral("nolv-cli setting - part1.pan=0 part10.level=100 part11.reverb=64 partb1.delay=127 "
                                "partb2.level=1\n"));
        // The lines read back as text too.
        QCOMPARE(RunCli({"decode", "--setting"}, data_.path(), r.out).text(), decoded.text());
        // A .syx holds system-exclusive messages only.
        const Ran syx =
            RunCli({"setting", "-", "part1.level=1", "--controllers", "--syx", dir.filePath("x.syx")}, data_.path());
        // A .syx cannot take the control changes, so the pair --controllers and --syx is refused
        // with status 2.
        QCOMPARE(syx.code, 2);
        QCOMPARE(syx.error(), QStringLiteral("nolv-cli: --controllers writes control changes, which a .syx file "
                                             "cannot hold: use --mid\n"));
    }

    void helpListsTheNames() {
        const Ran r = RunCli({"help", "setting"}, data_.path());
        QCOMPARE(r.code, 0);
        // The help text lists the fixed names, port B's part switches and each part's five mix
        // names.
        QVERIFY(r.text().contains("  reverb.macro reverb.character reverb.pre-lpf"));
        QVERIFY(r.text().contains("partb16"));
        QVERIFY(r.text().contains("part1.level part1.pan part1.chorus part1.reverb part1.delay"));
    }

    void presets() {
        QTemporaryDir home;
        // "Song A" holds a space; the file is still named "Song A.syx".
        const Ran saved = RunCli({"preset", "save", "Song A", "16", "0=10", "part1=on", "--reset"}, home.path());
        QCOMPARE(saved.error(), QString());
        QCOMPARE(saved.code, 0);
        // Four lines: GS Reset, the type, Pre Dly and Part:1 ON.
        QCOMPARE(saved.text().count('\n'), 4);
        QFile file(home.filePath("nolv-manager/presets/Song A.syx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds exactly those four data sets back to back, with nothing between them.
        QCOMPARE(file.readAll().toHex(' ').toUpper(),
                 QByteArray("F0 41 10 42 12 40 00 7F 00 41 F7 F0 41 10 42 12 40 03 00 01 40 7C F7 "
                            "F0 41 10 42 12 40 03 03 0A 30 F7 F0 41 10 42 12 40 41 22 01 5C F7"));
        // A file that holds no setting is still listed, with a tab and the reason, not left out.
        QFile junk(home.filePath("nolv-manager/presets/junk.syx"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a setting");
        junk.close();
        // Names are listed without .syx, "Song A" before "junk".
        QCOMPARE(RunCli({"preset", "list"}, home.path()).text(),
                 QStringLiteral("Song A\njunk\tno effect setting in it\n"));
        const Ran json = RunCli({"preset", "list", "--json"}, home.path());
        QCOMPARE(QJsonDocument::fromJson(json.out).array().size(), 2);
        QCOMPARE(RunCli({"preset", "show", "Song A"}, home.path()).text(), saved.text());
        // A missing preset gives status 2 and the system's error text for the failed open.
        const Ran missing = RunCli({"preset", "show", "Nope"}, home.path());
        QCOMPARE(missing.code, 2);
        QCOMPARE(missing.error(),
                 QStringLiteral("nolv-cli: preset \"Nope\": cannot open it: No such file or directory\n"));
        // A "/" in a name is refused with status 2, so a preset file cannot land outside the
        // presets folder.
        const Ran bad = RunCli({"preset", "save", "a/b", "16"}, home.path());
        QCOMPARE(bad.code, 2);
        QCOMPARE(bad.error(), QStringLiteral("nolv-cli: preset name \"a/b\": a name cannot contain \"/\"\n"));
    }
};

// QTEST_GUILESS_MAIN runs the tests with a core application only: they start processes and need no
// windows.
QTEST_GUILESS_MAIN(TestCliSetting)
#include "tst_cli_setting.moc"
