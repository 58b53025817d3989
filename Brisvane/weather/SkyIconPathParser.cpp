/*
 * Turns an outline text into absolute drawing commands in two passes. skyPathTokens() cuts the
 * text into letters and numbers, then Reader walks the tokens with a current point, a subpath
 * start and a current command, adding one command or arc at a time. Relative coordinates, H and V
 * are resolved on the way, and appendSkyArc() replaces arcs by cubics. The first error stops the
 * walk, and the commands read before it stay in the result.
 */
#include "weather/SkyIconPathParser.h"

#include <QLocale>
#include <cmath>
#include <numbers>

namespace brisvane {

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype digitsFrom(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// The length of the number starting at `at`, 0 when none does.
qsizetype numberLength(QStringView text, qsizetype at)
{
    // The caller must make sure that `at` is inside the text, as the first character is read
    // unchecked.
    qsizetype body = at;
    if (text[at] == u'-' || text[at] == u'+')
        ++body;
    const qsizetype whole = digitsFrom(text, body);
    const qsizetype point = body + whole;
    if (point < text.size() && text[point] == u'.') {
        const qsizetype fraction = digitsFrom(text, point + 1);
        // A point with no digit after it is not part of the number: "5." gives length 1 and a lone
        // "." gives 0.
        if (fraction > 0)
            return point + 1 + fraction - at;
    }
    return whole > 0 ? point - at : 0;
}

// Holds the state of one parse. run() moves the result out, so a Reader serves for a single run.
class Reader
{
public:
    explicit Reader(QStringView text)
        : m_tokens(skyPathTokens(text))
    {
    }

    SkyPathParse run()
    {
        while (m_index < m_tokens.size() && !m_result.error) {
            // Without a new letter the last command stays in force, which is how repetition works:
            // "L1 2 3 4" gives two lines.
            if (isAsciiLetter(m_tokens[m_index].front()))
                m_command = m_tokens[m_index++].front();
            step();
        }
        return std::move(m_result);
    }

private:
    bool relative() const { return m_command.isLower(); }

    std::optional<double> number()
    {
        if (m_index >= m_tokens.size()) {
            fail(QStringLiteral("A number is missing at the end of the sky path"));
            return std::nullopt;
        }
        bool ok = false;
        // The C locale keeps "." as the decimal point whatever the user's settings. A letter does
        // not convert, so a command with too few numbers ends here.
        const double value = QLocale::c().toDouble(m_tokens[m_index], &ok);
        if (!ok) {
            fail(QStringLiteral("A sky path command stands where a number is read"));
            return std::nullopt;
        }
        ++m_index;
        return value;
    }

    std::optional<QPointF> point()
    {
        const auto x = number();
        const auto y = x ? number() : std::nullopt;
        if (!y)
            return std::nullopt;
        const QPointF read(*x, *y);
        // m_current moves only once a whole command is read, so a relative quad's control and end
        // both count from the point where the curve starts.
        return relative() ? read + m_current : read;
    }

    void add(SkyPathCommand::Kind kind, QList<QPointF> points)
    {
        m_result.commands.append(SkyPathCommand{kind, std::move(points)});
    }

    void lineTo(QPointF to)
    {
        add(SkyPathCommand::Kind::line, {to});
        m_current = to;
    }

    void step()
    {
        switch (m_command.toUpper().unicode()) {
        case u'M':
            if (const auto p = point()) {
                add(SkyPathCommand::Kind::move, {*p});
                m_current = m_start = *p;
                // Further pairs after a move are lines, relative if the move was.
                m_command = relative() ? u'l' : u'L';
            }
            return;
        case u'L':
            if (const auto p = point())
                lineTo(*p);
            return;
        case u'H':
            if (const auto x = number())
                lineTo(QPointF(*x + (relative() ? m_current.x() : 0), m_current.y()));
            return;
        case u'V':
            if (const auto y = number())
                lineTo(QPointF(m_current.x(), *y + (relative() ? m_current.y() : 0)));
            return;
        case u'Q': {
            const auto control = point();
            const auto end = control ? point() : std::nullopt;
            // Added only when both points were read, so an error leaves no half-filled command.
            if (end) {
                add(SkyPathCommand::Kind::quad, {*control, *end});
                m_current = *end;
            }
            return;
        }
        case u'A': arc(); return;
        case u'Z':
            add(SkyPathCommand::Kind::close, {});
            m_current = m_start;
            // Numbers straight after a close are read as an absolute move. If the command stayed
            // Z, they would add closes without using up a token and run() would not end.
            m_command = u'M';
            return;
        default: fail(kUnsupportedSkyPathCommand); return;
        }
    }

    void arc()
    {
        // In order: both radii, the rotation, the large flag and the sweep flag. The flags are
        // read as ordinary numbers, so they need a separator between them.
        double values[5] = {};
        for (double &v : values) {
            const auto n = number();
            if (!n)
                return;
            v = *n;
        }
        const auto end = point();
        if (!end)
            return;
        if (values[0] != values[1] || values[2] != 0) {
            fail(QStringLiteral("A sky path arc must be circular and unrotated"));
            return;
        }
        appendSkyArc(m_result.commands, m_current, *end, values[0], values[3] != 0, values[4] != 0);
        // Takes the exact end, not the computed one, so rounding in the arc does not carry into
        // later relative commands.
        m_current = *end;
    }

    void fail(const QString &message)
    {
        if (!m_result.error)
            m_result.error = message;
    }

    QStringList m_tokens;
    qsizetype m_index = 0;
    // A text that begins with a number is thus read as an absolute move.
    QChar m_command = u'M';
    QPointF m_current;
    QPointF m_start;
    SkyPathParse m_result;
};

} // namespace

QStringList skyPathTokens(QStringView text)
{
    QStringList tokens;
    qsizetype at = 0;
    while (at < text.size()) {
        if (isAsciiLetter(text[at])) {
            tokens.append(text.mid(at, 1).toString());
            ++at;
        } else if (const qsizetype length = numberLength(text, at); length > 0) {
            tokens.append(text.mid(at, length).toString());
            at += length;
        } else {
            // Spaces, commas and other stray characters are dropped without an error.
            ++at;
        }
    }
    return tokens;
}

SkyPathParse parseSkyPath(QStringView text) { return Reader(text).run(); }

// The curves start at the path's current point, so the command before them must end at `from`.
void appendSkyArc(QList<SkyPathCommand> &commands, QPointF from, QPointF to, double radius, bool large, bool sweep)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double d = std::hypot(dx, dy);
    if (d == 0)
        return;
    // The cloud's last arc asks for radius 5 over a chord of about 10.72, so it gets 5.36 and
    // becomes a half circle.
    const double r = std::max(radius, d / 2);
    // Two circles of this radius pass through both points; the flags choose on which side of the
    // chord the centre lies.
    const double sign = large != sweep ? 1 : -1;
    // With r at half the chord, rounding could make the difference slightly negative and the root
    // NaN.
    const double h = std::sqrt(std::max(0.0, r * r - d * d / 4));
    const double c = sign * h / d;
    const double cx = (from.x() + to.x()) / 2 - dy * c;
    const double cy = (from.y() + to.y()) / 2 + dx * c;
    const double a0 = std::atan2(from.y() - cy, from.x() - cx);
    const double a1 = std::atan2(to.y() - cy, to.x() - cx);
    // Turned by a full circle where needed so that its sign follows the sweep. From (0, 0) to (2,
    // 0) with radius 1 and sweep, a0 is pi and a1 is 0; -pi becomes pi, which gives two quarter
    // turns by way of (1, -1).
    double delta = a1 - a0;
    if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    else if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2))));
    const double step = delta / n;
    // The usual handle length for an arc as a cubic, as a share of the radius: about 0.552 for a
    // quarter turn. It takes the sign of step, so the handles point the right way for both sweeps.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        const double a = a0 + i * step;
        const double b = a + step;
        commands.append(
            SkyPathCommand{SkyPathCommand::Kind::cubic,
                           {QPointF(cx + r * (std::cos(a) - k * std::sin(a)), cy + r * (std::sin(a) + k * std::cos(a))),
                            QPointF(cx + r * (std::cos(b) + k * std::sin(b)), cy + r * (std::sin(b) - k * std::cos(b))),
                            QPointF(cx + r * std::cos(b), cy + r * std::sin(b))}});
    }
}

} // namespace brisvane
