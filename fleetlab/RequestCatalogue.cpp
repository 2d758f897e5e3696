/*
 * Holds the exact form of every request in the catalogue and tells how a message departs from it.
 * The constructor builds the forms from small rule helpers and files them by title; a title may
 * have several forms, for alternative uses of one request or for the businesses of an app command.
 * check() tests the envelope, picks the forms that may apply and runs checkMembers() on each,
 * which calls checkValue() for the members and is called back for nested objects. Problems are
 * collected as readable sentences, and an empty list means that the message is right. The
 * catalogue is filled once and only read afterwards.
 */
#include "fleetlab/RequestCatalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

using T = MemberRule::Type;

// Base of the other helpers. An empty list of allowed texts means that the value is free; as soon
// as the list has an entry, the text must equal one of them.
MemberRule member(const QString &name, T type, const QStringList &allowed = {})
{
    MemberRule r;
    r.name = name;
    r.type = type;
    r.allowed = allowed;
    return r;
}

MemberRule text(const QString &name, const QStringList &allowed = {}) { return member(name, T::Text, allowed); }
MemberRule number(const QString &name) { return member(name, T::Number); }

// Works on its own copy, so a shared rule passed in, such as one of the constants below, stays
// mandatory elsewhere.
MemberRule optional(MemberRule r)
{
    r.optional = true;
    return r;
}

// The children describe the members of the object itself or, for an array of objects, those of
// each element.
MemberRule nested(const QString &name, T type, const QVector<MemberRule> &children)
{
    MemberRule r = member(name, type);
    r.children = children;
    return r;
}

// Rules and lists shared by many forms. The catalogue's constructor copies them, so instance()
// must not be called before the static objects of this source have been initialised.
const MemberRule id = member(QStringLiteral("id"), T::Id);
const MemberRule ts = number(QStringLiteral("timestamp"));
const MemberRule acc = member(QStringLiteral("account"), T::NonEmptyText);
const MemberRule roomNo = text(QStringLiteral("room_no"));
const MemberRule cloud = text(QStringLiteral("cloud"), {QString(""), QStringLiteral("aliyun"), QStringLiteral("qiniu")});
const MemberRule notConnected = text(QStringLiteral("need_connected"), {QStringLiteral("false")});
const QStringList trueFalse = {QStringLiteral("true"), QStringLiteral("false")};
const QStringList playModes = {QStringLiteral("no_recycle"), QStringLiteral("recycle")};
const QStringList exeTimes = {QStringLiteral("now"), QStringLiteral("next_time")};

// The wording has to fit behind "must be a" in the message that checkValue() builds.
QString typeName(T type)
{
    switch (type) {
    case T::Id: return QStringLiteral("text of 32 upper-case hexadecimal digits");
    case T::Number: return QStringLiteral("number");
    case T::Text: return QStringLiteral("text");
    case T::NonEmptyText: return QStringLiteral("non-empty text");
    case T::IntegerText: return QStringLiteral("text of a whole number");
    case T::TextArray: return QStringLiteral("array of texts");
    case T::Array: return QStringLiteral("array");
    case T::Object: return QStringLiteral("object");
    case T::ObjectArray: return QStringLiteral("array of objects");
    }
    return QString();
}

QString quoted(const QStringList &names)
{
    QStringList q;
    for (const QString &n : names)
        q << QLatin1Char('"') + n + QLatin1Char('"');
    return q.join(QStringLiteral(", "));
}

// Declared ahead because checkValue() and checkMembers() call each other for nested objects.
void checkMembers(const OrderedJson &object, const QVector<MemberRule> &rules, const QString &path,
                  QStringList &problems);

// Checks one value in three steps: its type, then the allowed texts, then its children. A value of
// the wrong type gets one message and goes no further, since the later steps would only repeat the
// same fault in other words.
void checkValue(const OrderedJson &v, const MemberRule &rule, const QString &path, QStringList &problems)
{
    static const QRegularExpression idForm(QStringLiteral("^[0-9A-F]{32}$"));
    static const QRegularExpression integerForm(QStringLiteral("^-?[0-9]+$"));
    bool ok = false;
    switch (rule.type) {
    case T::Id: ok = v.isText() && idForm.match(v.text()).hasMatch(); break;
    case T::Number: ok = v.isNumber() && std::isfinite(v.number()); break;
    case T::Text: ok = v.isText(); break;
    case T::NonEmptyText: ok = v.isText() && !v.text().isEmpty(); break;
    // Tests the spelling and not the size: "8" and "-3" match, while "8.5", "+8" and the number 8
    // do not.
    case T::IntegerText: ok = v.isText() && integerForm.match(v.text()).hasMatch(); break;
    case T::TextArray:
        ok = v.isArray();
        // items() is empty for a value that is not an array, so the loop cannot turn a false
        // result into true. An empty array passes.
        for (const OrderedJson &item : v.items())
            ok = ok && item.isText();
        break;
    case T::Array: ok = v.isArray(); break;
    case T::Object: ok = v.isObject(); break;
    case T::ObjectArray:
        ok = v.isArray();
        for (const OrderedJson &item : v.items())
            ok = ok && item.isObject();
        break;
    }
    if (!ok) {
        // A wrong text is quoted, because its kind would not explain the fault; for other values
        // the kind is enough.
        const QString got = v.isText() ? QStringLiteral("the text \"%1\"").arg(v.text()) : OrderedJson::kindName(v.kind());
        problems << QStringLiteral("%1 must be a %2, not %3").arg(path, typeName(rule.type), got);
        return;
    }
    // Compares text(), which is empty for numbers, arrays and objects, so a list of allowed values
    // makes sense only on the text types.
    if (!rule.allowed.isEmpty() && !rule.allowed.contains(v.text()))
        problems << QStringLiteral("%1 is \"%2\", not one of %3").arg(path, v.text(), quoted(rule.allowed));
    // An object or array whose rule has no children is accepted with any content.
    if (rule.children.isEmpty())
        return;
    if (rule.type == T::Object) {
        checkMembers(v, rule.children, path, problems);
    } else {
        // Elements count from 0 in the path, so a message may speak of
        // "content"."file_list"[0]."file_type".
        for (int i = 0; i < v.items().size(); ++i)
            checkMembers(v.items()[i], rule.children, QStringLiteral("%1[%2]").arg(path).arg(i), problems);
    }
}

// Compares an object with its rules for missing, unknown and misplaced members and checks the
// values of those present. The rules stand in the order that the message must follow.
void checkMembers(const OrderedJson &object, const QVector<MemberRule> &rules, const QString &path,
                  QStringList &problems)
{
    QSet<QString> known;
    QStringList expected;
    for (const MemberRule &rule : rules) {
        known.insert(rule.name);
        const QString at = QStringLiteral("%1.\"%2\"").arg(path, rule.name);
        if (!object.contains(rule.name)) {
            if (!rule.optional)
                problems << QStringLiteral("%1 is missing").arg(at);
            // An absent member is left out of the expected order too, so that one omission is not
            // reported a second time as a wrong order.
            continue;
        }
        expected << rule.name;
        checkValue(object.value(rule.name), rule, at, problems);
    }
    QStringList actual;
    // Unknown members are reported and kept out of the comparison for the same reason: an extra
    // member between two right ones does not count as a change of order.
    for (const QString &name : object.memberNames()) {
        if (known.contains(name))
            actual << name;
        else
            problems << QStringLiteral("%1 has the unexpected member \"%2\"").arg(path, name);
    }
    // Both lists now hold the same names, each once, so they can differ only in order. With the
    // rules id, timestamp, account, a message that sends id, account, timestamp gets this one
    // problem.
    if (actual != expected)
        problems << QStringLiteral("%1 has its members in the order %2, not %3").arg(path, quoted(actual), quoted(expected));
}

} // namespace

// Built at the first call and shared from then on; C++ guarantees that concurrent first calls
// construct it once.
const RequestCatalogue &RequestCatalogue::instance()
{
    static const RequestCatalogue catalogue;
    return catalogue;
}

// Appends rather than replaces, so calling it twice with one title gives that request two
// alternative forms. Forms added here carry no business, as check() looks at that only for app
// commands.
void RequestCatalogue::add(const QString &title, const QVector<MemberRule> &members)
{
    m_forms[title].append(MessageForm{title, QString(), members});
}

// Adds a command for one app on the robot. All of them share one title, so the business is stored
// with the form for check() to choose by. The package is a fixed text in the rules, which means
// that a known business sent to another package is reported as a wrong value of "package_name".
void RequestCatalogue::addApp(const QString &package, const QString &business, const QVector<MemberRule> &members,
                              bool businessFirst)
{
    const MemberRule p = text(QStringLiteral("package_name"), {package});
    const MemberRule b = text(QStringLiteral("business"), {business});
    QVector<MemberRule> all = {id, ts, acc, roomNo};
    // The two names may come in either order, but each form accepts only one of them. The
    // command's own members follow behind both.
    all << (businessFirst ? b : p) << (businessFirst ? p : b) << members;
    const QString title = QStringLiteral("request_other_apk_command");
    m_forms[title].append(MessageForm{title, business, all});
}

// The order inside each list is part of the protocol form and not a matter of style:
// checkMembers() compares it with the message. Moving an entry changes which messages are
// accepted. "account", for instance, comes third in most forms but last in request_bound_robot and
// request_connect_robot.
RequestCatalogue::RequestCatalogue()
{
    const QString start = QStringLiteral("start");
    const QString stop = QStringLiteral("stop");
    const QStringList pauseResume = {stop, QStringLiteral("pause"), QStringLiteral("resume")};

    add(QStringLiteral("request_robot_status"), {id, ts, acc});
    add(QStringLiteral("request_bound_robot"), {id, ts, text(QStringLiteral("pwd")), roomNo, cloud, acc});
    add(QStringLiteral("request_connect_robot"), {id, ts, roomNo, cloud, acc});
    add(QStringLiteral("request_disconnect_robot"), {id, ts, acc});
    add(QStringLiteral("request_reset_robot"), {id, ts, acc});
    add(QStringLiteral("request_power_control"), {id, ts, acc, text(QStringLiteral("action"), {QStringLiteral("power_off")})});
    add(QStringLiteral("request_video"),
        {id, ts, acc, text(QStringLiteral("action"), {start, stop}), member(QStringLiteral("room"), T::NonEmptyText)});
    add(QStringLiteral("request_monitor"),
        {id, ts, acc, member(QStringLiteral("room"), T::NonEmptyText),
         text(QStringLiteral("action"), {start, stop, QStringLiteral("display"), QStringLiteral("hide")})});
    add(QStringLiteral("request_control_video"), {id, ts, acc, text(QStringLiteral("action"), {start, stop})});
    add(QStringLiteral("response_controler_status"), {id, ts, acc, text(QStringLiteral("result"), {QStringLiteral("online")})});
    add(QStringLiteral("request_eye_control"),
        {id, ts, acc,
         text(QStringLiteral("direction"),
              {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("left"), QStringLiteral("right")})});
    add(QStringLiteral("request_robot_exercise"), {id, ts, acc, number(QStringLiteral("v_right")), number(QStringLiteral("v_up"))});
    // Speaking and stopping are two forms of one title, told apart by "mode": no_recycle in the
    // first, stop in the second.
    add(QStringLiteral("request_play_tts"),
        {id, ts, acc, text(QStringLiteral("text")), text(QStringLiteral("mode"), {QStringLiteral("no_recycle")})});
    add(QStringLiteral("request_play_tts"),
        {id, ts, acc, text(QStringLiteral("text"), {QString("")}), text(QStringLiteral("mode"), {stop})});
    add(QStringLiteral("request_play_face"), {id, ts, acc, text(QStringLiteral("action"))});
    // "txt" may be left out here, but when it is present it must not be empty and has to stand
    // between "led_color" and "txt_dely_time". The second form, which stops a behaviour, has an
    // "action" that this one refuses as unexpected.
    add(QStringLiteral("request_play_behavior"),
        {id, ts, acc, number(QStringLiteral("led_color")), optional(member(QStringLiteral("txt"), T::NonEmptyText)),
         number(QStringLiteral("txt_dely_time")), text(QStringLiteral("face")),
         member(QStringLiteral("action_list"), T::TextArray)});
    add(QStringLiteral("request_play_behavior"),
        {id, ts, acc, number(QStringLiteral("led_color")), text(QStringLiteral("txt"), {QString("")}),
         number(QStringLiteral("txt_dely_time")), text(QStringLiteral("face"), {QString("")}),
         text(QStringLiteral("action"), {stop}), member(QStringLiteral("action_list"), T::TextArray)});
    add(QStringLiteral("request_dance_list"), {id, ts, acc});
    add(QStringLiteral("request_play_dance"), {id, ts, acc, member(QStringLiteral("action"), T::NonEmptyText)});
    add(QStringLiteral("request_stop_dance"), {id, ts, acc});
    add(QStringLiteral("request_music_list"), {id, ts, acc});
    // The play form needs the list, the mode and the time of execution; the form after it, for
    // stop, pause and resume, takes none of them.
    add(QStringLiteral("request_play_music"),
        {id, ts, acc, text(QStringLiteral("action"), {QStringLiteral("play")}), text(QStringLiteral("mode"), playModes),
         member(QStringLiteral("music_list"), T::TextArray), text(QStringLiteral("exe_time"), exeTimes)});
    // "action" stands before "account" here, whereas the matching form of request_play_video has
    // them the other way round. The two cannot share one list of members.
    add(QStringLiteral("request_play_music"), {id, ts, text(QStringLiteral("action"), pauseResume), acc});
    add(QStringLiteral("request_video_list"), {id, ts, acc});
    add(QStringLiteral("request_play_video"),
        {id, ts, acc, text(QStringLiteral("action"), {QStringLiteral("play")}), text(QStringLiteral("mode"), playModes),
         member(QStringLiteral("video_list"), T::TextArray), text(QStringLiteral("exe_time"), exeTimes)});
    add(QStringLiteral("request_play_video"), {id, ts, acc, text(QStringLiteral("action"), pauseResume)});
    // The volume travels as text, so "8" is right and the number 8 is not. Its range is not looked
    // at here.
    add(QStringLiteral("request_change_volume"), {id, ts, acc, member(QStringLiteral("volume"), T::IntegerText)});
    add(QStringLiteral("request_robot_cur_speaker"), {id, ts, acc});
    add(QStringLiteral("request_robot_speaker_list"), {id, ts, acc});
    add(QStringLiteral("request_change_speaker"), {id, ts, acc, member(QStringLiteral("speaker"), T::NonEmptyText)});
    // Each element of "file_list" is checked against these three members, in this order.
    add(QStringLiteral("request_transport"),
        {id, ts, acc,
         nested(QStringLiteral("file_list"), T::ObjectArray,
                {text(QStringLiteral("file_type"),
                      {QStringLiteral("Music"), QStringLiteral("Movies"), QStringLiteral("Pictures"), QStringLiteral("Maps")}),
                 member(QStringLiteral("file_name"), T::NonEmptyText), member(QStringLiteral("file_url"), T::NonEmptyText)})});

    // Each group below names its package once and passes it to addApp(), which puts the common
    // members in front; the lists given here hold only what is particular to the command.
    const QString settings = QStringLiteral("com.ravodevor.settings");
    addApp(settings, QStringLiteral("get_language"), {});
    addApp(settings, QStringLiteral("set_language"),
           {member(QStringLiteral("language"), T::NonEmptyText), member(QStringLiteral("country"), T::NonEmptyText)});
    addApp(settings, QStringLiteral("get_motion_setting"), {});
    addApp(settings, QStringLiteral("set_motion_setting"),
           {text(QStringLiteral("set_hand_motion_state"), trueFalse), text(QStringLiteral("set_chassis_motion_state"), trueFalse)});

    const QString power = QStringLiteral("com.ravodevor.tolvopowersettings");
    addApp(power, QStringLiteral("go_to_charge"), {});
    addApp(power, QStringLiteral("cancel_charge"), {});
    addApp(power, QStringLiteral("get_battery_info"), {});
    // The commands with notConnected must carry "need_connected" as the text "false"; the JSON
    // value false has the wrong type and is refused.
    addApp(power, QStringLiteral("subscribe_charge_fault"), {notConnected});
    addApp(power, QStringLiteral("unsubscribe_charge_fault"), {notConnected});

    const QString map = QStringLiteral("com.ravodevor.tolvo.map");
    addApp(map, QStringLiteral("get_position"), {});
    addApp(map, QStringLiteral("start_navigate"),
           {member(QStringLiteral("map_name"), T::NonEmptyText), member(QStringLiteral("point_name"), T::NonEmptyText)});
    addApp(map, QStringLiteral("stop_navigate"), {});
    addApp(map, QStringLiteral("get_curr_map"), {notConnected});
    addApp(map, QStringLiteral("subscribe_position"), {notConnected});
    addApp(map, QStringLiteral("unsubscribe_position"), {notConnected});
    // Each map needs all fourteen members in this order. The addresses and the rail mode may be
    // empty texts, but the map name may not.
    addApp(map, QStringLiteral("set_map"),
           {nested(QStringLiteral("map_list"), T::ObjectArray,
                   {member(QStringLiteral("map_name"), T::NonEmptyText), number(QStringLiteral("map_type")),
                    number(QStringLiteral("modify_time")), text(QStringLiteral("map_original_url")),
                    text(QStringLiteral("map_modify_url")), text(QStringLiteral("map_data_url")),
                    number(QStringLiteral("resolution")), text(QStringLiteral("rail_mode")), number(QStringLiteral("bmp_x")),
                    number(QStringLiteral("bmp_y")), number(QStringLiteral("bmp_w")), number(QStringLiteral("bmp_h")),
                    number(QStringLiteral("display_w")), number(QStringLiteral("display_h"))})});

    const QString troubles = QStringLiteral("com.ravodevor.tolvorosexceptionstats");
    addApp(troubles, QStringLiteral("get_troubles"), {notConnected});
    addApp(troubles, QStringLiteral("subscribe_trouble"), {notConnected});
    addApp(troubles, QStringLiteral("unsubscribe_trouble"), {notConnected});

    const QString user = QStringLiteral("com.ravodevor.tolvo.user");
    const MemberRule fileUrl = member(QStringLiteral("fileUrl"), T::NonEmptyText);
    // The true at the end puts "business" before "package_name". It belongs to the single command
    // and not to the package: get_all_users, for the same app, has the usual order.
    addApp(user, QStringLiteral("get_version_info"), {}, true);
    addApp(user, QStringLiteral("get_all_users"), {});
    // The rule has no children, so "user" must be an object but its members are not examined.
    addApp(user, QStringLiteral("set_user"), {member(QStringLiteral("user"), T::Object)});
    addApp(user, QStringLiteral("set_greets"), {fileUrl}, true);
    addApp(QStringLiteral("com.ravodevor.tolvo.timer"), QStringLiteral("set_timer"), {fileUrl}, true);
    addApp(QStringLiteral("com.ravodevor.tolvo.advert"), QStringLiteral("set_ad"), {fileUrl}, true);

    const QString qa = QStringLiteral("com.ravodevor.tolvo.qa");
    // Names are compared letter by letter: set_emotions wants "file_url", while the commands above
    // that use the shared rule want "fileUrl".
    addApp(qa, QStringLiteral("get_all_emotions"), {member(QStringLiteral("language"), T::NonEmptyText)});
    addApp(qa, QStringLiteral("set_emotions"),
           {member(QStringLiteral("language"), T::NonEmptyText), member(QStringLiteral("file_url"), T::NonEmptyText)});
}

// Returns the problems found, or an empty list for a right message. Faults in the envelope, the
// title or the business end the check at once with one sentence, because without them there is no
// form to compare the content with.
QStringList RequestCatalogue::check(const OrderedJson &document) const
{
    if (!document.isObject())
        return {QStringLiteral("the message is a JSON %1, not an object").arg(OrderedJson::kindName(document.kind()))};
    const QStringList envelope = document.memberNames();
    const QStringList expected = {QStringLiteral("title"), QStringLiteral("content")};
    // Comparing the lists covers number, names and order together, so "content" before "title" is
    // refused as well.
    if (envelope != expected)
        return {QStringLiteral("the envelope has the members %1, not exactly \"title\", \"content\"").arg(quoted(envelope))};
    const OrderedJson title = document.value(QStringLiteral("title"));
    const OrderedJson content = document.value(QStringLiteral("content"));
    if (!title.isText() || !content.isObject())
        return {QStringLiteral("\"title\" must be a text and \"content\" an object")};

    // A title that was never added gives an empty list, and one that was added has at least one
    // form, so empty means unknown.
    const QVector<MessageForm> forms = m_forms.value(title.text());
    if (forms.isEmpty())
        return {QStringLiteral("the title \"%1\" is not a request of the protocol").arg(title.text())};
    QVector<MessageForm> candidates;
    if (title.text() == QLatin1String("request_other_apk_command")) {
        // textOf() gives an empty text when "business" is missing or not a text. Such a message
        // matches no form and is answered by the message about the business below.
        const QString business = content.textOf(QStringLiteral("business"));
        for (const MessageForm &form : forms)
            if (form.business == business)
                candidates << form;
        if (candidates.isEmpty())
            return {QStringLiteral("the business \"%1\" is not one of the protocol").arg(business)};
    } else {
        candidates = forms;
    }

    // The message is checked against the form it comes closest to.
    QStringList best;
    // Take request_play_music with id, timestamp, account and the action "pause". The play form
    // finds four problems: the action is not "play", and mode, music_list and exe_time are
    // missing. The control form finds only the wrong order of action and account, so that single
    // problem is returned.
    for (int i = 0; i < candidates.size(); ++i) {
        QStringList problems;
        checkMembers(content, candidates[i].members, QStringLiteral("\"content\""), problems);
        if (problems.isEmpty())
            return {};
        // The first form sets the mark whatever its count, since the empty starting list could not
        // be beaten. On a tie the earlier form wins, so the order of the add() calls decides which
        // message is shown.
        if (i == 0 || problems.size() < best.size())
            best = problems;
    }
    return best;
}
