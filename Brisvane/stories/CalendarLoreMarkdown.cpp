/*
 * Converts inline Markdown to HTML in one left-to-right scan over index ranges of the text.
 * render() escapes ordinary characters as it goes and calls itself for the inside of emphasis and
 * link labels, so marks can nest; closing() and closingParenthesis() find where a span ends. A
 * mark without an end is written out literally and the scan continues behind it.
 */
#include "stories/CalendarLoreMarkdown.h"

#include <QUrl>

namespace brisvane {
namespace {

void appendEscaped(QString &out, QChar c)
{
    switch (c.unicode()) {
    case '&': out += QLatin1String("&amp;"); break;
    case '<': out += QLatin1String("&lt;"); break;
    case '>': out += QLatin1String("&gt;"); break;
    // Quotes need escaping because the same function fills the href attribute, where a bare one
    // would end the value.
    case '"': out += QLatin1String("&quot;"); break;
    case '\n': out += QLatin1String("<br/>"); break;
    default: out += c;
    }
}

QString escaped(QStringView text)
{
    QString out;
    for (QChar c : text)
        appendEscaped(out, c);
    return out;
}

bool isSafeLink(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    // The host is required besides the scheme: "https:page" has none, so its label appears without
    // a link.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

class Renderer
{
public:
    explicit Renderer(QStringView text)
        : m_text(text)
    {
    }

    QString render(qsizetype from, qsizetype to)
    {
        QString out;
        qsizetype i = from;
        while (i < to) {
            const QChar c = m_text[i];
            // The escaped character is consumed here and never reaches the mark branches, so "\*"
            // prints a plain asterisk. A backslash at the end of the range prints itself.
            if (c == QLatin1Char('\\') && i + 1 < to && m_text[i + 1].isPunct()) {
                appendEscaped(out, m_text[i + 1]);
                i += 2;
            } else if (c == QLatin1Char('`')) {
                const qsizetype end = m_text.indexOf(QLatin1Char('`'), i + 1);
                // The closing backtick must lie inside this range with something before it;
                // otherwise this one prints as typed.
                if (end < 0 || end >= to || end == i + 1) {
                    appendEscaped(out, c);
                    ++i;
                    continue;
                }
                // The content is escaped but not rendered, so asterisks inside code stay
                // asterisks.
                out += QLatin1String("<code>") + escaped(m_text.sliced(i + 1, end - i - 1)) + QLatin1String("</code>");
                i = end + 1;
            } else if (c == QLatin1Char('*') || c == QLatin1Char('_')) {
                // A doubled mark is tried as strong first. For "**a**" the content opens at 2,
                // closes at 3, and the scan resumes at 5.
                const bool strong = i + 1 < to && m_text[i + 1] == c;
                const QString mark = strong ? QString(2, c) : QString(c);
                const qsizetype open = i + mark.size();
                const qsizetype close = closing(mark, open, to);
                if (close < 0) {
                    for (QChar m : mark)
                        appendEscaped(out, m);
                    i = open;
                    continue;
                }
                const char *tag = strong ? "b" : "i";
                out += QLatin1String("<%1>").arg(QLatin1String(tag)) + render(open, close) +
                    QLatin1String("</%1>").arg(QLatin1String(tag));
                i = close + mark.size();
            } else if (c == QLatin1Char('[')) {
                // This search can run past the end of the range; closingParenthesis() then has
                // nothing to scan and returns -1, so a link cannot straddle the end of the span
                // around it.
                const qsizetype labelEnd = m_text.indexOf(QLatin1String("]("), i + 1);
                const qsizetype targetEnd = labelEnd < 0 ? -1 : closingParenthesis(labelEnd + 2, to);
                if (labelEnd < 0 || targetEnd < 0 || targetEnd >= to || labelEnd == i + 1) {
                    appendEscaped(out, c);
                    ++i;
                    continue;
                }
                const QString target = m_text.sliced(labelEnd + 2, targetEnd - labelEnd - 2).trimmed().toString();
                const QString label = render(i + 1, labelEnd);
                if (isSafeLink(target))
                    out += QLatin1String("<a href=\"") + escaped(target) + QLatin1String("\">") + label + QLatin1String("</a>");
                else
                    out += label;
                i = targetEnd + 1;
            } else {
                appendEscaped(out, c);
                ++i;
            }
        }
        return out;
    }

private:
    // The parenthesis that ends a link target; pairs inside it are part of the target.
    qsizetype closingParenthesis(qsizetype from, qsizetype to) const
    {
        int depth = 0;
        for (qsizetype at = from; at < to; ++at) {
            // In "a(b)c)" the first closing parenthesis finds depth 1 and lowers it to 0; the
            // second finds 0 and ends the target at index 5.
            if (m_text[at] == QLatin1Char('('))
                ++depth;
            else if (m_text[at] == QLatin1Char(')') && depth-- == 0)
                return at;
        }
        return -1;
    }

    // Where the mark closes an opened span: not right after the opening, not before a blank.
    qsizetype closing(const QString &mark, qsizetype open, qsizetype to) const
    {
        if (open >= to || m_text[open].isSpace())
            return -1;
        // Starting one past the opening keeps a span from being empty.
        for (qsizetype at = m_text.indexOf(mark, open + 1); at >= 0 && at + mark.size() <= to;
             at = m_text.indexOf(mark, at + 1)) {
            if (m_text[at - 1].isSpace())
                continue;
            // A single mark is not the first half of a double one.
            if (mark.size() == 1 && at + 1 < to && m_text[at + 1] == mark[0]) {
                // Steps over both halves of the double mark: in "*a**b**c*" the pairs at 2 and 5
                // are passed and the span closes at 8.
                ++at;
                continue;
            }
            return at;
        }
        return -1;
    }

    // Borrows the caller's characters, so a Renderer must not outlive the string it was given.
    QStringView m_text;
};

} // namespace

QString loreInlineMarkdownHtml(const QString &markdown) { return Renderer(markdown).render(0, markdown.size()); }

} // namespace brisvane
