#include "TolvoTranslator.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QStringList>
#include <QTranslator>

namespace {
const QStringList kSupportedLanguages = { "zh_CN", "en", "zh_HK", "zh_TW", "th_TH" };
const QString kDefaultLanguage = QStringLiteral("en");
const QString kQtTranslationKey = QStringLiteral("qt_translation");

bool sameName(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
}

TolvoTranslator *TolvoTranslator::getInstance()
{
    static QAtomicPointer<TolvoTranslator> instance;
    static QMutex mutex;
    if (TolvoTranslator *existing = instance.loadAcquire())
        return existing;
    QMutexLocker lock(&mutex);
    if (!instance.loadAcquire())
        instance.storeRelease(new TolvoTranslator(QCoreApplication::instance()));
    return instance.loadAcquire();
}

TolvoTranslator::TolvoTranslator(QObject *parent)
    : QObject(parent)
{
}

QString TolvoTranslator::languagePath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/languages");
}

QString TolvoTranslator::cataloguePath(const QString &language)
{
    // Hong Kong shares the Traditional Chinese catalogue.
    const bool traditional = sameName(language, "zh_TW") || sameName(language, "zh_HK");
    return QDir::toNativeSeparators(languagePath() + "/tolvo_" + (traditional ? QStringLiteral("zh_TW") : language));
}

QTranslator *TolvoTranslator::translator(const QString &key)
{
    QTranslator *&entry = m_translators[key];
    if (!entry)
        entry = new QTranslator(this);
    return entry;
}

void TolvoTranslator::installTranslator(QString strName)
{
    qDebug() << "TolvoTranslator::installTranslator" << "Install language: " << strName;
    QString name = strName;
    if (!kSupportedLanguages.contains(name)) {
        name = kDefaultLanguage;
        qDebug() << "Language " << strName << " not support, user " << kDefaultLanguage << " as default";
    }

    QTranslator *catalogue = translator(name);
    qDebug() << "TolvoTranslator::installTranslator" << "language path: " << languagePath();
    // A missing catalogue leaves the translator empty; texts then come from the
    // translators installed before it, or stay as their source texts.
    catalogue->load(cataloguePath(name));
    // Installing again puts the translator in front of the others; taking it out
    // first keeps the application's list free of duplicates.
    QCoreApplication::removeTranslator(catalogue);
    QCoreApplication::installTranslator(catalogue);

    // Qt's own texts follow the system locale, not the chosen interface language.
    QTranslator *qtCatalogue = translator(kQtTranslationKey);
    const QString locale = QLocale::system().name();
    const QString qtName = "qt_" + locale;
    if (qtCatalogue->load(qtName, QLibraryInfo::location(QLibraryInfo::TranslationsPath))
        || qtCatalogue->load(qtName, languagePath())) {
        QCoreApplication::removeTranslator(qtCatalogue);
        QCoreApplication::installTranslator(qtCatalogue);
        QCoreApplication::instance()->setProperty("qtc_locale", locale);
    }

    // The caller's name, not the fallback: after an unsupported request the
    // English catalogue is in force while the language is the requested name.
    setLanguage(strName);
}

QString TolvoTranslator::getLanguage() { return m_language; }

void TolvoTranslator::setLanguage(QString name)
{
    if (m_language == name)
        return;
    m_language = name;
    emit languageChanged();
}

bool TolvoTranslator::isSimpleCN(QString strName) { return sameName(strName, "zh_CN") || sameName(strName, "zh_TW"); }
bool TolvoTranslator::isSimpleCN() { return isSimpleCN(m_language); }
bool TolvoTranslator::isEnglish(QString strName) { return sameName(strName, "en"); }
bool TolvoTranslator::isEnglish() { return isEnglish(m_language); }
bool TolvoTranslator::isTraditionCN(QString strName) { return sameName(strName, "zh_TW") || sameName(strName, "zh_HK"); }
bool TolvoTranslator::isTraditionCN() { return false; }
bool TolvoTranslator::isThailand(QString strName) { return sameName(strName, "th_TH"); }
bool TolvoTranslator::isThailand() { return isThailand(m_language); }
