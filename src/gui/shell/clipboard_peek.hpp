#pragma once

#include <QString>

namespace nolv::gui {

// Caption of the clipboard peek item: "= No Data =" for no text, otherwise
// "[ " + text + " ]" with the text cut to its first line and a readable length.
QString ClipboardPeekCaption(const QString& clipboardText);

}  // namespace nolv::gui
