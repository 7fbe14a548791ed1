// The Qt part's entry: its table of functions (cli/qt_part.hpp), each guarded so
// that what it throws is turned into data on this side of the module's edge.

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <string>

#include "cli/qt/ports.hpp"
#include "cli/qt_part.hpp"

namespace nolv::cli {

namespace {

// Where Qt's own fatal errors are said: the running command's standard error.
const Io* gIo = nullptr;
QtMessageHandler gQtHandler = nullptr;

// Qt's own fatal errors are the program's too; its warnings are library chatter.
void QtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && gIo) gIo->writeStderr("nolv-cli: stopped: " + message.toStdString() + "\n");
    if (gQtHandler) gQtHandler(type, context, message);
}

template <typename F>
Outcome Guarded(F&& run) {
    try {
        return run();
    } catch (const BadInput& bad) {
        return {kExitBadInput, {}, "nolv-cli: " + bad.text + '\n'};
    } catch (const OutputFailure& failure) {
        return {kExitOutputFailed, {}, failure.line};
    }
}

Outcome Run(std::string_view command, const Invocation& inv) {
    gIo = inv.io;
    return Guarded([&] {
        if (command == "ports") return PortsCommand(inv);
        if (command == "read") return ReadCommand(inv);
        if (command == "monitor") return MonitorCommand(inv);
        if (command == "play") return PlayCommand(inv);
        if (command == "defaults learn") return LearnCommand(inv);
        throw BadInput{"unknown command " + Quoted(command)};
    });
}

PortHandle LookUp(const std::string& name, Failure& failure) {
    try {
        PortLookup found = LookUpPort(Q(name));
        if (found.port) return std::make_shared<const midi::PortInfo>(*found.port);
        failure = {Failure::Kind::Output, std::move(found.failure)};
    } catch (const BadInput& bad) {
        failure = {Failure::Kind::BadInput, bad.text};
    } catch (const OutputFailure& output) {
        failure = {Failure::Kind::Output, output.line};
    }
    return nullptr;
}

std::optional<std::string> Send(const void* port, const std::vector<gs::Bytes>& messages) {
    return SendAll(*static_cast<const midi::PortInfo*>(port), messages);
}

std::string Nfkc(std::string_view utf8, bool fold) {
    QString s = Q(utf8).normalized(QString::NormalizationForm_KC);
    if (fold) s = s.toCaseFolded();
    return s.toStdString();
}

bool IsSpace(char32_t c) { return QChar::isSpace(c); }
bool IsDigit(char32_t c) { return QChar::isDigit(c); }
bool IsLetter(char32_t c) { return QChar::isLetter(c); }
bool IsDash(char32_t c) { return QChar::category(c) == QChar::Punctuation_Dash; }

const QtPart kPart{kQtPartVersion, Run, LookUp, Send, Nfkc, IsSpace, IsDigit, IsLetter, IsDash};

}  // namespace

}  // namespace nolv::cli

extern "C" __attribute__((visibility("default"))) const nolv::cli::QtPart* nolv_cli_qt_part(int version) {
    if (version != nolv::cli::kQtPartVersion) return nullptr;
    // This module's own copy of the command line answers from this table.
    nolv::cli::UseQtPart(&nolv::cli::kPart);
    static const bool handler = [] {
        nolv::cli::gQtHandler = qInstallMessageHandler(nolv::cli::QtMessage);
        return true;
    }();
    (void)handler;
    return &nolv::cli::kPart;
}
