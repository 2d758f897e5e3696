/*
 * Reads Qt Linguist XML catalogues into a flat list of TsMessage and writes such a list back.
 * readTsFile walks the context elements and hands each message to readMessage with the context
 * name read so far. writeTsFile rebuilds the nesting by opening a new context whenever the name
 * changes, so messages of one context must be adjacent to share an element. Locations are read but
 * not written.
 */
#include "TsCatalogue.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

bool TsMessage::isFinished() const
{
    // An empty type alone is not enough: without a translation entry the message still counts as
    // unfinished.
    if (!type.isEmpty() || translations.isEmpty())
        return false;
    // One empty plural form is enough to fail: the forms "%n file" and "" give false.
    for (const QString &text : translations)
        if (text.isEmpty())
            return false;
    return true;
}

namespace {
// Expects the reader on the message start tag and leaves it on the matching end tag. Each child
// must be consumed whole, or the caller's loop would go on at the wrong depth.
void readMessage(QXmlStreamReader &xml, const QString &context, QVector<TsMessage> &messages)
{
    TsMessage message;
    message.context = context;
    message.numerus = xml.attributes().value("numerus") == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("location")) {
            // The attributes must be taken before skipCurrentElement moves the reader on. Filename
            // "main.cpp" and line "12" give "main.cpp:12".
            message.locations << xml.attributes().value("filename").toString() + ':'
                    + xml.attributes().value("line").toString();
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value("type").toString();
            // Plural forms are child elements, on which readElementText would raise an error, so
            // they need their own loop. A plain empty translation still adds one empty string,
            // which isFinished rejects.
            if (message.numerus) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numerusform"))
                        message.translations << xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
            } else {
                message.translations << xml.readElementText();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    messages << message;
}
}

QVector<TsMessage> readTsFile(const QString &path, QString *error)
{
    QVector<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    // An empty or malformed file also ends up here, since no root element can be read from it.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TS")) {
        *error = path + ": not a translation catalogue";
        return messages;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("context")) {
            xml.skipCurrentElement();
            continue;
        }
        // Starts empty for each context element; a message that stood before the name would get
        // the empty context.
        QString context;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                readMessage(xml, context, messages);
            else
                xml.skipCurrentElement();
        }
    }
    // The loops end the same way at a closing tag and at a parse error, so only hasError tells
    // them apart. Messages read before the error are still returned, and on success the caller's
    // error text is left untouched.
    if (xml.hasError())
        *error = QString("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return messages;
}

bool writeTsFile(const QString &path, const QString &language, const QVector<TsMessage> &messages,
                 QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE TS>");
    xml.writeStartElement("TS");
    xml.writeAttribute("version", "2.1");
    xml.writeAttribute("language", language);
    QString context;
    bool contextOpen = false;
    for (const TsMessage &message : messages) {
        // The flag is needed for a first message with an empty context, which equals the initial
        // value. Contexts A, A, B, A give three context elements.
        if (!contextOpen || message.context != context) {
            if (contextOpen)
                xml.writeEndElement();
            xml.writeStartElement("context");
            xml.writeTextElement("name", message.context);
            context = message.context;
            contextOpen = true;
        }
        xml.writeStartElement("message");
        if (message.numerus)
            xml.writeAttribute("numerus", "yes");
        xml.writeTextElement("source", message.source);
        if (!message.comment.isEmpty())
            xml.writeTextElement("comment", message.comment);
        xml.writeStartElement("translation");
        if (!message.type.isEmpty())
            xml.writeAttribute("type", message.type);
        if (message.numerus) {
            for (const QString &form : message.translations)
                xml.writeTextElement("numerusform", form);
        } else {
            // value(0) gives an empty string when there are no translations, so the element is
            // written empty.
            xml.writeCharacters(message.translations.value(0));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    if (contextOpen)
        xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // QFile buffers its writes; flushing here lets a late write failure reach the caller instead
    // of passing unnoticed when the file closes.
    if (!file.flush()) {
        *error = path + ": " + file.errorString();
        return false;
    }
    return true;
}
