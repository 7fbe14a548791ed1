// The command-line front end: the same messages as the windows, and clear
// refusals of arguments it cannot use.

#include <QtTest>
#include <sstream>

#include "cli/cli.hpp"

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void commands_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        auto row = [](const char* name, const QString& args, int code, const QString& out) {
            QTest::newRow(name) << args.split(QLatin1Char(' ')) << code << out;
        };
        row("type", "type 16", 0, "16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n");
        row("thru", "type 0", 0, "00 Thru　(No Effect)\tF0 41 10 42 12 40 03 00 00 00 3D F7\n");
        row("assign", "assign 10 off", 0, "Part：10 OFF\tF0 41 10 42 12 40 40 22 00 5E F7\n");
        row("param", "param 16 0 10", 0, "1.0 ms\n Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\n");
        row("sys macro", "sys macro chorus 7", 0, "Chorus ： Short Delay(FB)\tF0 41 10 42 12 40 01 38 07 00 F7\n");
        row("sys eq part", "sys param eq 0 10", 0, "EQ ： [88] EQ ON [Part：10]\tF0 41 10 42 12 40 40 20 01 5F F7\n");
        row("sys eq macro", "sys macro eq 0", 1, "Error !\tEQはパラメータの取得のみ可能\n");
        row("sub send", "sub send chorus 100", 0, "Chorus[100]\tF0 41 10 42 12 40 03 18 64 41 F7\n");
        row("sub source", "sub source 2 113", 0, "Bend\tF0 41 10 42 12 40 03 1D 71 2F F7\n");
        row("sub eq", "sub eq on", 0, "[ON]\tF0 41 10 42 12 40 03 1F 01 1D F7\n");
        row("sub eq off", "sub eq off", 0, "[OFF]\tF0 41 10 42 12 40 03 1F 00 1E F7\n");
        row("param 18 Phase", "param 18 5 45", 0, "90\n Phase, value=45\tF0 41 10 42 12 40 03 09 2D 07 F7\n");
        row("param 28 Out", "param 28 8 1", 0, "Phone\n Out, value=1\tF0 41 10 42 12 40 03 11 01 2B F7\n");
        row("param 16 Depth Dev below 44", "param 16 4 43", 2, "");
        row("params 17", "params 17", 0,
            "0\t Pre Dly\tLSB 03\t0-127\n1\t Cho Rate\tLSB 04\t0-127\n2\t Cho Depth\tLSB 05\t0-127\n"
            "3\t Trem Phase\tLSB 06\t0-90\n4\t+Trem Rate\tLSB 07\t0-127\n5\t Trem Sep\tLSB 08\t0-127\n"
            "6\t#Balance\tLSB 12\t0-127\n7\t Low Gain\tLSB 13\t52-76\n8\t Hi Gain\tLSB 14\t52-76\n"
            "9\t Level\tLSB 16\t0-127\n");
        row("gs", "gs", 0, "GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n");
        row("value out of range", "param 16 4 10", 2, "");
        row("no such type", "type 65", 2, "");
        row("part out of range", "assign 17 on", 2, "");
        row("garbage number", "param 16 0 1x", 2, "");
        row("unknown", "frobnicate", 2, "");
    }
    void commands() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        std::vector<std::string> argv;
        for (const QString& a : args) argv.push_back(a.toStdString());
        std::ostringstream o, e;
        QCOMPARE(nolv::cli::Run(argv, o, e), exitCode);
        QCOMPARE(QString::fromStdString(o.str()), out);
        QCOMPARE(e.str().empty(), exitCode == 0 || exitCode == 1);
    }

    void listsEveryType() {
        std::ostringstream o, e;
        QCOMPARE(nolv::cli::Run({"types"}, o, e), 0);
        const QString text = QString::fromStdString(o.str());
        QCOMPARE(text.count(QStringLiteral("\n  ")), 65);
        QVERIFY(text.contains(QStringLiteral("  64 PH / AutoWah\n")));
    }
};

QTEST_APPLESS_MAIN(TestCli)
#include "tst_cli.moc"
