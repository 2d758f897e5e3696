/*
 * Gives a test its own directory and environment, runs the vendor cloud as a child process and
 * lets the test change the settings and read the cloud's state. The constructor only prepares
 * directories and variables; start() then writes the settings file, reloads InstallationSettings
 * and launches the process with that same file and port. After that, setSetting() changes the file
 * and reloads, while labState() reads what the process has recorded. The destructor stops the
 * process while the directory still exists.
 */
#pragma once

// The console's sandbox for the REST tests and the fleet lab's vendor cloud
// beside it: a private storage root, embedded-default installation settings
// (with the lab's CA) and a running tolvo-lab-cloud on a free loopback port.
#include "app/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

class LabCloudFixture
{
public:
    // Before the application object exists: the sandbox's environment.
    LabCloudFixture()
    {
        // Setting the variable to any value, even an empty one, keeps the directory after the run.
        m_dir.setAutoRemove(!qEnvironmentVariableIsSet("TOLVO_KEEP_SCENARIO"));
        QDir(m_dir.path()).mkpath("config");
        QDir(m_dir.path()).mkpath("runtime");
        // The XDG rules ask for a runtime directory that only its owner can enter.
        QFile::setPermissions(m_dir.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path() + "/runtime"));
        qputenv("TOLVO_SETTINGS", QFile::encodeName(settingsPath()));
    }

    ~LabCloudFixture()
    {
        // A polite terminate comes first, then a kill after three seconds. The last wait collects
        // the process before m_dir, destroyed after this body, removes its files.
        if (m_lab.state() != QProcess::NotRunning) {
            m_lab.terminate();
            if (!m_lab.waitForFinished(3000))
                m_lab.kill();
            m_lab.waitForFinished(3000);
        }
    }

    QString dir() const { return m_dir.path(); }
    QString settingsPath() const { return m_dir.path() + "/tolvo.ini"; }
    QString statePath() const { return m_dir.path() + "/lab/vendor-cloud.json"; }
    static QString sourceDir() { return qEnvironmentVariable("TOLVO_SOURCE_DIR"); }
    static QString buildDir() { return qEnvironmentVariable("TOLVO_BUILD_DIR"); }

    // Writes the settings and the fleet file and starts the lab; false with a
    // reason in *error when that fails.
    bool start(const QJsonObject &vendorCloud, QString *error)
    {
        // Port 0 lets the system pick a free port. The probe is closed so that the lab can bind
        // the number, which goes into both the settings file and the command line.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        if (QProcess::execute(sourceDir() + "/deploy/embedded-settings",
                              { settingsPath(), "5222", QString::number(m_port) }) != 0) {
            *error = "embedded-settings failed";
            return false;
        }
        InstallationSettings::instance().reload();

        QFile fleet(m_dir.path() + "/fleet.json");
        fleet.open(QIODevice::WriteOnly);
        fleet.write(QJsonDocument(QJsonObject{ { "vendorCloud", vendorCloud } }).toJson());
        fleet.close();

        // Errors go straight to the test's own output, while standard output stays readable for
        // the check below.
        m_lab.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_lab.start(buildDir() + "/bin/tolvo-lab-cloud",
                    { "--settings", settingsPath(), "--fleet", fleet.fileName(), "--state", m_dir.path() + "/lab",
                      "--port", QString::number(m_port) });
        // The word must be in the first output that arrives, since the text is read once.
        if (!m_lab.waitForStarted(5000) || !m_lab.waitForReadyRead(10000)
            || !m_lab.readAllStandardOutput().contains("listening")) {
            *error = "the lab's vendor cloud did not start";
            return false;
        }
        return true;
    }

    QString setting(const QString &group, const QString &key) const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value(group + '/' + key).toString();
    }
    void setSetting(const QString &group, const QString &key, const QString &value)
    {
        {
            // The inner block destroys the QSettings object, which writes the file before reload()
            // reads it.
            QSettings settings(settingsPath(), QSettings::IniFormat);
            settings.setValue(group + '/' + key, value);
        }
        InstallationSettings::instance().reload();
    }

    // A missing or unreadable state file gives an empty object, not an error.
    QJsonObject labState() const
    {
        QFile file(statePath());
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QString serviceUrl() const { return setting("rest", "serviceUrl"); }

private:
    QTemporaryDir m_dir;
    QProcess m_lab;
    quint16 m_port = 0;
};
