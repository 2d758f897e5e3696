#pragma once

#include <QString>

// Where a lab robot's camera finds the video rooms: the installation's XMPP
// server and the video account, read from the installation settings file.
struct LabVideoSettings
{
    QString host;
    int port = 5222;
    QString domain;
    QString roomService;
    bool tlsRequired = false;
    bool registerOnFirstLogin = true;
    QString account;
    QString password;

    static LabVideoSettings fromFile(const QString &path, QString *missing);
};
