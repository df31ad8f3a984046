/*
 * Decodes the bytes as UTF-8 and replaces each code point QChar::isPrint rejects, control
 * characters included, with U+FFFD.
 */
#include "render/Printable.h"

#include <QList>
#include <QString>

namespace corvala::render {

std::string printable(const std::string& text) {
    QString shown;
    for (const char32_t code : QString::fromUtf8(text).toUcs4())
        shown += QChar::isPrint(code) ? QString::fromUcs4(&code, 1)
                                      : QString(QChar::ReplacementCharacter);
    return shown.toStdString();
}

} // namespace corvala::render
