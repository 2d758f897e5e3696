/*
 * Answers requests about language, voice, volume and motion from the robot's configuration and
 * live state. The constructor ties each request name to a handler: reads are registered with Bound
 * access and answered on the spot, changes with Controller access and passed to a set method. Each
 * set method checks the request against the configuration or a range first, so a refused request
 * leaves the state as it was. After a change it notifies about the new state, then replies.
 */
#include "fleetlab/features/SettingsFeature.h"

#include "fleetlab/SimulatedRobot.h"

namespace {

// Wraps each voice of the current locale in an object of its own, so voices "A" and "B" become
// [{"value":"A"},{"value":"B"}]. A locale without configured voices gives an empty array, since
// value() falls back to an empty list.
OrderedJson speakerList(const SimulatedRobot *robot)
{
    OrderedJson list = OrderedJson::array();
    for (const QString &voice : robot->config().voices.value(robot->state().locale))
        list.append(OrderedJson::object({{QStringLiteral("value"), voice}}));
    return list;
}

} // namespace

SettingsFeature::SettingsFeature(SimulatedRobot *robot) : RobotFeature(robot)
{
    robot->handleApp(QStringLiteral("get_language"), RequestAccess::Bound, [robot](const RobotRequest &r) {
        // allLocals goes out as one string and not as a JSON array: languages en_US and de_DE are
        // sent as "[en_US, de_DE]".
        robot->reply(r, QStringLiteral("success"),
                     {{QStringLiteral("currLocal"), robot->state().locale},
                      {QStringLiteral("allLocals"),
                       QLatin1Char('[') + robot->config().languages.join(QStringLiteral(", ")) + QLatin1Char(']')}});
    });
    robot->handleApp(QStringLiteral("set_language"), RequestAccess::Controller,
                     [this](const RobotRequest &r) { setLanguage(r); });
    robot->handleApp(QStringLiteral("get_motion_setting"), RequestAccess::Bound, [robot](const RobotRequest &r) {
        robot->reply(r, QStringLiteral("success"),
                     {{QStringLiteral("get_hand_motion_state"), robot->state().handMotion},
                      {QStringLiteral("get_chassis_motion_state"), robot->state().chassisMotion}});
    });
    robot->handleApp(QStringLiteral("set_motion_setting"), RequestAccess::Controller,
                     [this](const RobotRequest &r) { setMotion(r); });
    robot->handle(QStringLiteral("request_change_volume"), RequestAccess::Controller,
                  [this](const RobotRequest &r) { setVolume(r); });
    robot->handle(QStringLiteral("request_robot_cur_speaker"), RequestAccess::Bound, [robot](const RobotRequest &r) {
        robot->reply(r, QStringLiteral("success"), {{QStringLiteral("cur_speaker"), robot->state().speaker}});
    });
    robot->handle(QStringLiteral("request_robot_speaker_list"), RequestAccess::Bound, [robot](const RobotRequest &r) {
        robot->reply(r, QStringLiteral("success"), {{QStringLiteral("speaker_list"), speakerList(robot)}});
    });
    robot->handle(QStringLiteral("request_change_speaker"), RequestAccess::Controller,
                  [this](const RobotRequest &r) { setSpeaker(r); });
}

void SettingsFeature::setLanguage(const RobotRequest &request)
{
    // The joined name must match a configured language exactly, case included: "en" and "US" give
    // "en_US".
    const QString locale = request.content.textOf(QStringLiteral("language")) + QLatin1Char('_')
                           + request.content.textOf(QStringLiteral("country"));
    if (!robot()->config().languages.contains(locale)) {
        robot()->reply(request, QStringLiteral("fail_invalid_data"));
        return;
    }
    RobotState &s = robot()->state();
    // A voice belongs to a locale, so a real change of language also resets the speaker to the new
    // locale's first voice, or to an empty string if it has none. Asking for the current language
    // keeps the chosen speaker and sends no notice.
    if (s.locale != locale) {
        s.locale = locale;
        s.speaker = robot()->config().voices.value(locale).value(0);
        robot()->notifyStateChanged();
    }
    robot()->reply(request, QStringLiteral("success"),
                   {{QStringLiteral("speaker_list"), speakerList(robot())}, {QStringLiteral("cur_speaker"), s.speaker}});
}

void SettingsFeature::setMotion(const RobotRequest &request)
{
    RobotState &s = robot()->state();
    // The exact text "true" switches on, any other text switches off. An accepted request sets
    // both switches.
    const bool chassis = request.content.textOf(QStringLiteral("set_chassis_motion_state")) == QLatin1String("true");
    // Tested before either switch is written, so the refusal leaves the arms alone too.
    if (chassis && robot()->config().model == QLatin1String("tolvo1c")) {
        // This model has no chassis to switch on.
        robot()->reply(request, QStringLiteral("fail_inner_error"));
        return;
    }
    s.handMotion = request.content.textOf(QStringLiteral("set_hand_motion_state")) == QLatin1String("true");
    s.chassisMotion = chassis;
    robot()->notifyStateChanged();
    robot()->reply(request, QStringLiteral("success"));
}

void SettingsFeature::setVolume(const RobotRequest &request)
{
    const int volume = request.content.textOf(QStringLiteral("volume")).toInt();
    // Both ends count: 0 and 15 pass, -1 and 16 are refused.
    if (volume < 0 || volume > 15) {
        robot()->reply(request, QStringLiteral("fail_invalid_data"));
        return;
    }
    robot()->state().volume = volume;
    robot()->notifyStateChanged();
    robot()->reply(request, QStringLiteral("success"));
}

void SettingsFeature::setSpeaker(const RobotRequest &request)
{
    const QString speaker = request.content.textOf(QStringLiteral("speaker"));
    // The voice must belong to the current locale; one of another language needs set_language
    // first.
    if (!robot()->config().voices.value(robot()->state().locale).contains(speaker)) {
        robot()->reply(request, QStringLiteral("fail_invalid_data"));
        return;
    }
    robot()->state().speaker = speaker;
    robot()->notifyStateChanged();
    robot()->reply(request, QStringLiteral("success"));
}
