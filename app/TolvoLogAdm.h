#pragma once

#include <QString>
#include <QtGlobal>

// Turns Qt's message output into rolling log files of at most 5 MiB each:
// base.suffix, base1.suffix, base2.suffix, ...
class TolvoLogAdm
{
public:
    enum Mode { FileMode = 0, DefaultOutputMode = 1 };
    static constexpr qint64 kMaxFileSize = 5 * 1024 * 1024;

    static TolvoLogAdm *getInstance();
    // Null until something asked for the logger; the handler stays silent then.
    static TolvoLogAdm *existingInstance();

    void setDirectory(const QString &path);
    void setBaseName(const QString &name) { m_baseName = name; }
    void setSuffix(const QString &suffix) { m_suffix = suffix; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setMode(int mode);

    int mode() const { return m_mode; }
    bool isEnabled() const { return m_enabled; }
    QString directory() const { return m_directory; }
    // The file the next message goes to (the index is raised past full files).
    QString currentFilePath();

    static QString formatLine(QtMsgType type, const QString &message);

private:
    TolvoLogAdm();
    QString fileName(int index) const;
    bool openCurrentFile(class QFile &file);

    int m_mode = DefaultOutputMode;
    QString m_directory;
    QString m_baseName = "log";
    QString m_suffix = "txt";
    bool m_enabled = true;
    int m_index = 0;
    int m_previousMode = DefaultOutputMode;

    friend void tolvoMessageHandler(QtMsgType, const QMessageLogContext &, const QString &);
};

void tolvoMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
