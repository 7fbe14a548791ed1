#include "gui/results/result_window.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/messages/messages.hpp"
#include "gui/kit/core_texts.hpp"
#include "gui/kit/widget_util.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/results/result_style.hpp"
#include "gui/results/sheet_file.hpp"

namespace nolv::gui {

namespace {

// Object names and texts of one row before any sheet is shown; the texts are
// translated when shown.
struct RowLayout {
    const char* headingName;  // nullptr: the row has no heading
    std::string_view heading;
    const char* descriptionName;
    const char* messageName;
    const char* clipName;
};

struct WindowLayout {
    const char* windowName;
    const char* frameName;
    std::string_view frameCaption;
    bool clipClearsFirst;  // empty the clipboard before copying
    std::span<const RowLayout> rows;
};

constexpr RowLayout kInsertionRows[] = {
    {"Label4", QT_TRANSLATE_NOOP("nolv::gui::ResultWindow", "ｴﾌｪｸﾄ・ﾀｲﾌﾟ"), "Label8", "Text1", "Command2"},
    {"Label5", QT_TRANSLATE_NOOP("nolv::gui::ResultWindow", "ｱｻｲﾝ・ﾊﾟｰﾄ"), "Label9", "Text2", "Command3"},
    {"Label6", QT_TRANSLATE_NOOP("nolv::gui::ResultWindow", "ﾊﾟﾗﾒｰﾀ"), "Label10", "Text3", "Command4"},
};

constexpr RowLayout kSystemRows[] = {
    {nullptr, {}, "lbl", "txtNolv", "Command2"},
};

constexpr RowLayout kSubRows[] = {
    {"Label1", messages::kSendLevelCaption, "Label5", "Text1", "Command2"},
    {"Label2", messages::kSourceCaption, "Label6", "Text2", "Command3"},
    {"Label3", messages::kDepthCaption, "Label7", "Text3", "Command4"},
    {"Label4", messages::kSendEqCaption, "Label8", "Text4", "Command5"},
};

// A whole setting has as many rows as it sets: no fixed rows, built per sheet.
const WindowLayout& LayoutOf(calc::SheetKind kind) {
    static constexpr std::array<WindowLayout, 4> kLayouts = {{
        {"frmInsMsg", "Frame1", QT_TRANSLATE_NOOP("nolv::gui::ResultWindow", "ｲﾝｻｰｼｮﾝ・ｴﾌｪｸﾄ"), true, kInsertionRows},
        {"frmNolvMsg", "Frame1", QT_TRANSLATE_NOOP("nolv::gui::ResultWindow", "ｼｽﾃﾑ・ｴﾌｪｸﾄ"), false, kSystemRows},
        {"frmSubMsg", "fm", QT_TRANSLATE_NOOP("nolv::gui::ResultWindow", "Insertion Sub"), true, kSubRows},
        {"frmSettingMsg", "Frame1", QT_TRANSLATE_NOOP("nolv::gui::ResultWindow", "ｴﾌｪｸﾄ 設定"), true, {}},
    }};
    return kLayouts[static_cast<std::size_t>(kind)];
}

// The system window shows its one row before any calculation with these texts.
constexpr std::string_view kSystemDescriptionAtStart = "Label11";
constexpr std::string_view kSystemMessageAtStart = "F0 41 10 42 12 ** ** ** ** ** F7";

}  // namespace

namespace {

// A text of the tables above (or a core name) in the interface language.
QString Translated(std::string_view text) { return ResultWindow::tr(std::string(text).c_str()); }

QPushButton* MakeButton(const QString& caption, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setEnabled(false);  // until a sheet and an output are there
    return button;
}

}  // namespace

ResultWindow::ResultWindow(QWidget* owner, calc::SheetKind kind) : QWidget(nullptr), kind_(kind), sheet_{kind, {}} {
    const WindowLayout& layout = LayoutOf(kind);
    SetUpResultWindow(this, owner);
    setObjectName(QString::fromLatin1(layout.windowName));

    auto* frame = new QGroupBox(Translated(layout.frameCaption), this);
    frame->setObjectName(QString::fromLatin1(layout.frameName));
    if (layout.rows.empty()) {
        // Rows come with each sheet; many of them scroll.
        auto* scroll = new QScrollArea(frame);
        scroll->setObjectName(QStringLiteral("scrRows"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* inner = new QWidget(scroll);
        dynamicGrid_ = new QGridLayout(inner);
        dynamicGrid_->setColumnStretch(1, 1);
        scroll->setWidget(inner);
        scroll->setMinimumHeight(360);
        scroll->setMinimumWidth(620);
        (new QVBoxLayout(frame))->addWidget(scroll);
        finish(frame, {});
        return;
    }
    const bool headed = layout.rows.front().headingName != nullptr;
    // Rows with headings stand in a grid, each Clip beside its message; a lone
    // row without heading fills the frame and its Clip stands beside OK.
    auto* grid = headed ? new QGridLayout(frame) : nullptr;
    auto* single = headed ? nullptr : new QVBoxLayout(frame);
    QList<QPushButton*> besideOk;
    int line = 0;
    for (const RowLayout& r : layout.rows) {
        Row row{nullptr, MakeDescriptionLabel(QString::fromLatin1(r.descriptionName), frame),
                MakeMessageBox(QString::fromLatin1(r.messageName), frame), nullptr};
        QPushButton* clip =
            MakeClipButton(QString::fromLatin1(r.clipName), headed ? static_cast<QWidget*>(frame) : this);
        row.send = MakeButton(tr("Send"), QStringLiteral("cmdSend%1").arg(rows_.size()),
                              headed ? static_cast<QWidget*>(frame) : this);
        row.clip = clip;
        if (headed) {
            row.heading = MakeHeadingLabel(Translated(r.heading), QString::fromLatin1(r.headingName), frame);
            grid->addWidget(row.heading, line, 0);
            grid->addWidget(row.description, line, 1);
            grid->addWidget(row.message, line + 1, 0, 1, 2);
            grid->addWidget(clip, line + 1, 2);
            grid->addWidget(row.send, line + 1, 3);
            line += 2;
        } else {
            row.description->setText(ToQString(kSystemDescriptionAtStart));
            row.message->setText(ToQString(kSystemMessageAtStart));
            single->addWidget(row.description);
            single->addWidget(row.message);
            besideOk.append(clip);
            besideOk.append(row.send);
        }
        clip->setEnabled(false);  // until the row holds a message
        const int index = static_cast<int>(rows_.size());
        connect(clip, &QPushButton::clicked, this, [this, index] { clipRow(index); });
        connect(row.send, &QPushButton::clicked, this, [this, index] { sendRow(index); });
        rows_.append(row);
    }
    if (grid) grid->setColumnStretch(1, 1);
    finish(frame, besideOk);
}

void ResultWindow::finish(QWidget* frame, QList<QPushButton*> besideOk) {
    sendAll_ = MakeButton(tr("Send &All"), QStringLiteral("cmdSendAll"), this);
    save_ = MakeButton(tr("保存（&S）…"), QStringLiteral("cmdSave"), this);
    connect(sendAll_, &QPushButton::clicked, this, &ResultWindow::sendAll);
    connect(save_, &QPushButton::clicked, this, &ResultWindow::save);
    besideOk << sendAll_ << save_;
    ok_ = FinishResultWindow(this, frame, besideOk);
    chainTabOrder();
}

// Tab runs row by row: message, its Clip and Send, the next row, then OK, Send All, Save.
void ResultWindow::chainTabOrder() {
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous != nullptr) QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const Row& row : rows_) {
        chain(row.message);
        chain(row.clip);
        chain(row.send);
    }
    chain(ok_);
    chain(sendAll_);
    chain(save_);
}

void ResultWindow::rebuildRows(const calc::Sheet& sheet) {
    for (const Row& row : rows_)
        for (QWidget* w :
             {static_cast<QWidget*>(row.heading), static_cast<QWidget*>(row.description),
              static_cast<QWidget*>(row.message), static_cast<QWidget*>(row.clip), static_cast<QWidget*>(row.send)})
            delete w;
    rows_.clear();
    QWidget* inner = dynamicGrid_->parentWidget();
    int line = 0;
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        const QString n = QString::number(i);
        Row row{nullptr, MakeDescriptionLabel(QStringLiteral("lblRow") + n, inner),
                MakeMessageBox(QStringLiteral("txtRow") + n, inner),
                MakeClipButton(QStringLiteral("cmdClip") + n, inner),
                MakeButton(tr("Send"), QStringLiteral("cmdSend") + n, inner)};
        if (sheet.rows[i].heading) {
            row.heading = MakeHeadingLabel(ShownText(*sheet.rows[i].heading), QStringLiteral("lblHeading") + n, inner);
            dynamicGrid_->addWidget(row.heading, line++, 0, 1, 4);
        }
        row.description->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        dynamicGrid_->addWidget(row.description, line, 0, 1, 4);
        dynamicGrid_->addWidget(row.message, line + 1, 0, 1, 2);
        dynamicGrid_->addWidget(row.clip, line + 1, 2);
        dynamicGrid_->addWidget(row.send, line + 1, 3);
        line += 2;
        const int index = static_cast<int>(i);
        connect(row.clip, &QPushButton::clicked, this, [this, index] { clipRow(index); });
        connect(row.send, &QPushButton::clicked, this, [this, index] { sendRow(index); });
        rows_.append(row);
    }
    dynamicGrid_->setRowStretch(line, 1);
    chainTabOrder();
}

void ResultWindow::connectOutput(MidiLink* link, Dialogs* dialogs) {
    link_ = link;
    dialogs_ = dialogs;
    if (link_) connect(link_, &MidiLink::openChanged, this, &ResultWindow::updateButtons);
    updateButtons();
}

void ResultWindow::updateButtons() {
    const bool open = link_ && link_->isOpen();
    bool any = false;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const bool ok = rowHoldsMessage(static_cast<int>(i));
        // An error row shows why it holds no message; that text is nothing to copy or send.
        rows_[i].clip->setEnabled(ok);
        rows_[i].send->setEnabled(open && ok);
        any = any || ok;
    }
    sendAll_->setEnabled(open && any);
    save_->setEnabled(dialogs_ && any);
}

bool ResultWindow::rowHoldsMessage(int index) const {
    const auto i = static_cast<std::size_t>(index);
    return i < sheet_.rows.size() && sheet_.rows[i].ok();
}

void ResultWindow::clipRow(int index) {
    if (!rowHoldsMessage(index)) return;
    const QString text = rows_[index].message->text();
    CopyToClipboard(text, LayoutOf(kind_).clipClearsFirst);
    emit noted(clipNote(text));
}

QString ResultWindow::clipNote(const QString& message) { return tr("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ にｺﾋﾟｰしました：") + message; }

void ResultWindow::sendRow(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (!link_ || i >= sheet_.rows.size() || !sheet_.rows[i].ok()) return;
    link_->send({sheet_.rows[i].bytes});
}

void ResultWindow::sendAll() {
    if (link_) link_->send(calc::SheetMessages(sheet_));
}

void ResultWindow::save() {
    if (dialogs_) SaveSheetMessages(this, *dialogs_, sheet_, link_ ? link_->gaps() : gs::SendGaps{});
}

void ResultWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape: close(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Buttons that do not take Enter themselves (the Clip buttons) are pressed here.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            close();
        }
        break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void ResultWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    QWidget* back = returnTo_ && returnTo_->isVisible() ? returnTo_.data() : parentWidget();
    if (back != nullptr && back->isVisible()) back->activateWindow();
}

void ResultWindow::show(const calc::Sheet& sheet) {
    if (dynamicGrid_) rebuildRows(sheet);
    const auto count = std::min<std::size_t>(sheet.rows.size(), static_cast<std::size_t>(rows_.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const calc::SheetRow& from = sheet.rows[i];
        const Row& to = rows_[static_cast<qsizetype>(i)];
        if (from.heading && to.heading) to.heading->setText(ShownText(*from.heading));
        to.description->setText(ToQString(from.description));
        // An error row shows its hint, a text of this program, in place of the message.
        to.message->setText(from.ok() ? ToQString(from.message()) : ShownText(from.hint));
        to.message->setCursorPosition(0);
        // A reader hears which row a message, its Clip and its Send belong to.
        to.message->setAccessibleName(to.description->text());
        to.clip->setAccessibleDescription(to.description->text());
        to.send->setAccessibleDescription(to.description->text());
    }
    sheet_ = sheet;
    updateButtons();
}

}  // namespace nolv::gui
