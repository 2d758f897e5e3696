#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class QTranslator;

// Decides which translation catalogue is in force, installs it together with
// Qt's own catalogue for the system locale, and tells the interface when the
// language changes. Every text of the screens is written as
// qsTr("English source") + tolvoTranslator.emptyString, so each binding is
// evaluated again, and fetches the new translation, on languageChanged.
class TolvoTranslator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString emptyString READ emptyString NOTIFY languageChanged)
    Q_PROPERTY(QString language READ getLanguage WRITE setLanguage NOTIFY languageChanged)
public:
    // The catalogues' directory beside the executable ("languages").
    static QString languagePath();

    QString emptyString() const { return QString(); }

signals:
    void languageChanged();

public:
    Q_INVOKABLE static TolvoTranslator *getInstance();
    Q_INVOKABLE void installTranslator(QString strName);
    Q_INVOKABLE QString getLanguage();
    Q_INVOKABLE void setLanguage(QString name);
    Q_INVOKABLE bool isSimpleCN(QString strName);
    Q_INVOKABLE bool isSimpleCN();
    Q_INVOKABLE bool isEnglish(QString strName);
    Q_INVOKABLE bool isEnglish();
    Q_INVOKABLE bool isTraditionCN(QString strName);
    // The interface offers no Traditional Chinese choice: always false.
    Q_INVOKABLE bool isTraditionCN();
    Q_INVOKABLE bool isThailand(QString strName);
    Q_INVOKABLE bool isThailand();

private:
    explicit TolvoTranslator(QObject *parent);
    // The translator kept under key, made on first use; never deleted before the service.
    QTranslator *translator(const QString &key);
    static QString cataloguePath(const QString &language);

    QString m_language;
    QMap<QString, QTranslator *> m_translators;
};
