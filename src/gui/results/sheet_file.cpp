#include "gui/results/sheet_file.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QSpinBox>
#include <QStringList>

#include "core/effect_setting/mix_controllers.hpp"
#include "core/io/atomic_file.hpp"
#include "gui/kit/dialogs.hpp"
#include "gui/kit/settings_file.hpp"
#include "midi/file_forms.hpp"

namespace nolv::gui {

namespace {

// The texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(nolv::gui::SheetFile)
};

QString SyxFilter() { return Texts::tr("ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.syx)"); }
QString MidFilter() { return Texts::tr("Standard MIDI File (*.mid)"); }

}  // namespace

QString SheetFileFilters() { return SyxFilter() + QStringLiteral(";;") + MidFilter(); }

MidOptionsBox::MidOptionsBox(QWidget* parent)
    : QGroupBox(Texts::tr("Standard MIDI File (.mid)"), parent),
      ticksPerBeat_(new QSpinBox(this)),
      startTick_(new QSpinBox(this)),
      controllers_(new QCheckBox(Texts::tr("ﾊﾟｰﾄ のﾐｯｸｽ をｺﾝﾄﾛｰﾗｰ で（ﾎﾟｰﾄ A: CC7/10/91/93/94）"), this)) {
    setObjectName(QStringLiteral("grpMidOptions"));
    const midi::MidFileOptions defaults;
    ticksPerBeat_->setObjectName(QStringLiteral("spnMidPpq"));
    ticksPerBeat_->setRange(1, midi::kMaxTicksPerBeat);
    ticksPerBeat_->setValue(defaults.ticksPerBeat);
    startTick_->setObjectName(QStringLiteral("spnMidStart"));
    startTick_->setRange(0, static_cast<int>(midi::kMaxMidTick));
    startTick_->setValue(static_cast<int>(defaults.startTick));
    auto* form = new QFormLayout(this);
    form->addRow(Texts::tr("分解能（ﾃｨｯｸ/四分音符）:"), ticksPerBeat_);
    form->addRow(Texts::tr("最初のﾒｯｾｰｼﾞ の位置（ﾃｨｯｸ）:"), startTick_);
    controllers_->setObjectName(QStringLiteral("chkMidControllers"));
    form->addRow(controllers_);
}

bool MidOptionsBox::mixAsControllers() const { return controllers_->isChecked(); }

midi::MidFileOptions MidOptionsBox::options() const {
    return {ticksPerBeat_->value(), static_cast<std::uint32_t>(startTick_->value())};
}

bool SaveSheetMessages(QWidget* parent, Dialogs& dialogs, const calc::Sheet& sheet, const gs::SendGaps& gaps) {
    std::vector<gs::Bytes> messages = calc::SheetMessages(sheet);
    if (messages.empty()) {
        dialogs.tell(parent, kProgramTitle, Texts::tr("保存するﾒｯｾｰｼﾞ がありません。"), Dialogs::Icon::Warning);
        return false;
    }
    QString filter = SyxFilter();
    MidOptionsBox midOptions;
    QString name =
        dialogs.saveFileNameWithOptions(parent, Texts::tr("ﾒｯｾｰｼﾞ の保存"), LastFolder(settings::kFolderMessages),
                                        SheetFileFilters(), &filter, &midOptions);
    if (name.isEmpty()) return false;
    KeepFolder(settings::kFolderMessages, name);
    // A name without a known extension gets the one of the chosen file type.
    auto form = midi::FileFormOfName(QFile::encodeName(name).toStdString());
    if (!form) {
        form = filter == MidFilter() ? midi::FileForm::Mid : midi::FileForm::Syx;
        name += form == midi::FileForm::Mid ? QStringLiteral(".mid") : QStringLiteral(".syx");
    }
    bool portBMix = false;
    if (*form == midi::FileForm::Mid && midOptions.mixAsControllers())
        for (gs::Bytes& m : messages) {
            if (auto controller = effect_setting::MixControllerOf(m))
                m = std::move(controller->bytes);
            else
                portBMix = portBMix || effect_setting::IsPortBMix(m);
        }
    const gs::Bytes bytes = midi::FileBytes(*form, messages, gaps, midOptions.options());
    const io::WriteResult written =
        io::WriteFileAtomically(std::filesystem::path(QFile::encodeName(name).toStdString()), bytes);
    if (written.ok()) {
        if (portBMix)
            dialogs.tell(parent, kProgramTitle,
                         Texts::tr("ﾎﾟｰﾄ B のﾊﾟｰﾄ には自分の MIDI ﾁｬﾝﾈﾙ がないので、そのﾐｯｸｽ は"
                                   "ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ のまま保存しました。"),
                         Dialogs::Icon::Information);
        return true;
    }
    dialogs.tell(parent, kProgramTitle,
                 Texts::tr("ﾌｧｲﾙ に保存できませんでした。\n%1\n%2")
                     .arg(QDir::toNativeSeparators(name), QString::fromLocal8Bit(written.error.c_str())),
                 Dialogs::Icon::Warning);
    return false;
}

}  // namespace nolv::gui
