#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One message of a Qt Linguist catalogue (.ts). Qt looks a translation up by
// context, source text and disambiguation comment.
struct TsMessage
{
    QString context;
    QString source;
    QString comment;
    QStringList translations; // one entry, or one per plural form
    QString type;             // "" (finished), "unfinished", "vanished" or "obsolete"
    bool numerus = false;
    QStringList locations;    // "file:line" as the catalogue gives them

    QString key() const { return context + QChar(0x1f) + source + QChar(0x1f) + comment; }
    bool isFinished() const;
    bool isCurrent() const { return type != "vanished" && type != "obsolete"; }
};

QVector<TsMessage> readTsFile(const QString &path, QString *error);
bool writeTsFile(const QString &path, const QString &language, const QVector<TsMessage> &messages,
                 QString *error);
