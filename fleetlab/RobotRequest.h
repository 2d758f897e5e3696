#pragma once

#include "fleetlab/OrderedJson.h"

#include <QString>

// A checked message from a console, as the handlers of a robot see it.
struct RobotRequest
{
    QString sender;   // the console's account, as the messaging service names it
    QString title;
    QString package;  // "package_name" of a request to a robot application
    QString business; // "business" of a request to a robot application
    QString id;
    OrderedJson content;
    bool enciphered = false;

    QString replyTitle() const
    {
        return title.startsWith(QLatin1String("request_")) ? QStringLiteral("response_") + title.mid(8) : title;
    }
};

// Who may ask a robot for something.
enum class RequestAccess {
    Anyone,    // any console in the company's room
    Bound,     // only once the robot is bound to its company
    Controller // only the console that holds the robot's lock
};
