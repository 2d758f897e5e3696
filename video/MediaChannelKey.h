#pragma once

#include <QByteArray>
#include <QtGlobal>

// The dynamic key, version "004", of a media channel: signs the channel name
// and uid with the installation's App Certificate. The time, the random
// number and the uid are given, so the key is reproducible.
QByteArray buildMediaChannelKey(const QByteArray &appId, const QByteArray &appCertificate,
                                const QByteArray &channelName, quint32 unixTs, quint32 randomInt, quint32 uid,
                                quint32 expiredTs);
