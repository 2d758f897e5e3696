// Writes the English catalogue. English is the interface's source language,
// but the catalogue of the language chosen before stays installed behind it,
// so the English one must answer every text itself: each current source text
// of the other catalogues becomes its own translation, unless an <area>_en.ts
// gives a real one (for the few texts whose source is Chinese).
//
// tolvo-english-catalogue OUTPUT.ts SOURCE.ts... [--english EN.ts...]

#include "TsCatalogue.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <algorithm>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 1) {
        err << "usage: tolvo-english-catalogue OUTPUT.ts SOURCE.ts... [--english EN.ts...]\n";
        return 2;
    }
    const QString output = args.takeFirst();
    const int split = args.indexOf("--english");
    const QStringList sources = split < 0 ? args : args.mid(0, split);
    const QStringList english = split < 0 ? QStringList() : args.mid(split + 1);

    QString error;
    QHash<QString, TsMessage> overrides;
    for (const QString &path : english) {
        for (const TsMessage &message : readTsFile(path, &error))
            if (message.isFinished())
                overrides.insert(message.key(), message);
        if (!error.isEmpty()) {
            err << error << '\n';
            return 1;
        }
    }

    QVector<TsMessage> catalogue;
    QSet<QString> seen;
    for (const QString &path : sources) {
        for (const TsMessage &message : readTsFile(path, &error)) {
            if (!message.isCurrent() || seen.contains(message.key()))
                continue;
            seen.insert(message.key());
            TsMessage entry = overrides.value(message.key(), message);
            if (!overrides.contains(message.key()))
                entry.translations = message.numerus ? QStringList { message.source, message.source }
                                                     : QStringList { message.source };
            entry.type.clear();
            entry.locations.clear();
            catalogue << entry;
        }
        if (!error.isEmpty()) {
            err << error << '\n';
            return 1;
        }
    }
    // Texts that only an English catalogue knows are kept as well.
    for (const TsMessage &message : qAsConst(overrides))
        if (!seen.contains(message.key()))
            catalogue << message;

    std::stable_sort(catalogue.begin(), catalogue.end(),
                     [](const TsMessage &a, const TsMessage &b) { return a.context < b.context; });
    if (!writeTsFile(output, "en", catalogue, &error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
