#pragma once

#include <QString>

namespace brisvane {

// A story paragraph's inline Markdown as rich text: *emphasis*, **strong**, `code` and
// [links](https://…). Everything else is escaped and shown as written (block syntax stays
// plain text, line breaks are kept); a link whose target is not https shows its label only.
// An opening mark without its closing mark stays as typed.
QString loreInlineMarkdownHtml(const QString &markdown);

} // namespace brisvane
