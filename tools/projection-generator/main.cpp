// brisvane-projection-gen --from YYYY-MM-DD --to YYYY-MM-DD --output PATH
// Writes the baseline projection for the span; the same span gives the same bytes.

#include "ProjectionGenerator.h"

#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

// Exit status 2 marks a bad command line; failures in generating or writing return 1.
int usage(const char *problem)
{
    std::fprintf(stderr,
                 "brisvane-projection-gen: %s\n"
                 "usage: brisvane-projection-gen --from YYYY-MM-DD --to YYYY-MM-DD --output PATH\n",
                 problem);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QString fromText, toText, output;
    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        // Options come in pairs, so a last argument without a value is refused before its name is
        // looked at. A repeated option keeps its last value.
        if (i + 1 >= argc)
            return usage("an option lacks its value");
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (option == QLatin1String("--from"))
            fromText = value;
        else if (option == QLatin1String("--to"))
            toText = value;
        else if (option == QLatin1String("--output"))
            output = value;
        else
            return usage("unknown option");
    }
    const auto from = projection::parseDayKey(fromText);
    const auto to = projection::parseDayKey(toText);
    if (!from || !to || output.isEmpty())
        return usage("--from, --to (real dates) and --output are required");
    // Dereferences both dates, so it must follow the check above. Equal dates pass and give a
    // one-day span.
    if (astro::daysBetween(*from, *to) < 0)
        return usage("--from is after --to");

    QByteArray json;
    // The whole document is built in memory before the output is opened, so a failure here leaves
    // an existing file untouched.
    try {
        json = projection::generateProjection(*from, *to);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "brisvane-projection-gen: %s\n", e.what());
        return 1;
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit; a short write
    // skips the commit and the old content stays.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        std::fprintf(stderr, "brisvane-projection-gen: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
