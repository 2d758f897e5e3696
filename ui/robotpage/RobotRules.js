// Rules that the screens of the robot page share: the serial number form, the
// lamp and word of each link state, the battery figures, and the language and
// voice lists a robot reports.
.import "../common/tolvo.js" as Tolvo

// "Tolvo", one character, "01", one character, twelve lower-case hexadecimal
// digits; the form may repeat.
var serialPattern = /^(Tolvo.01.[0-9a-f]{12})+$/
var passwordLimit = 30

var busyStates = ["locked", "upgrading", "emergency_stop", "chassis_emergency_stop", "e_skin"]

// A robot's serial never holds white space; a pasted one often brings some.
function cleanSerial(text) {
    return String(text === undefined || text === null ? "" : text).replace(/\s/g, "")
}

// What keeps the binding from starting, as the operator reads it, or "".
function bindingInputProblem(serial, password) {
    if (serial === "")
        return qsTr("Please enter the serial number") + tolvoTranslator.emptyString
    if (password === "")
        return qsTr("Please enter the password") + tolvoTranslator.emptyString
    if (!serialPattern.test(serial))
        return qsTr("Invalid serial number ") + tolvoTranslator.emptyString
    return ""
}

// The operator text of a binding refused by the robot, or "" for a success.
function bindingFailure(result) {
    switch (result) {
    case "success":
    case "fail_already_bound":
        return ""
    case "fail_not_in_some_room":
        return qsTr("The current PC software enterprise number does not match the robot,Please check the enterprise number")
                + tolvoTranslator.emptyString
    case "fail_invalid_pwd":
        return qsTr("Unmatched password ") + tolvoTranslator.emptyString
    case "fail_invalid_data":
        return qsTr("Invalid serial number ") + tolvoTranslator.emptyString
    case "fail_inner_error":
        return qsTr("Internal robot error ") + tolvoTranslator.emptyString
    }
    return qsTr("The robot refused the link: %1").arg(String(result)) + tolvoTranslator.emptyString
}

function isBusy(status) {
    return busyStates.indexOf(status) >= 0
}

// "busy", "online", "control" or "offline".
function lampOf(status) {
    if (isBusy(status))
        return "busy"
    if (status === "unlocked" || status === "not_bound")
        return "online"
    if (status === "locked_by_you")
        return "control"
    return "offline"
}

function statusWord(status) {
    switch (status) {
    case "locked": return qsTr("occupied") + tolvoTranslator.emptyString
    case "unlocked":
    case "not_bound": return ""
    case "locked_by_you": return qsTr("in use") + tolvoTranslator.emptyString
    case "upgrading": return qsTr("upgrading") + tolvoTranslator.emptyString
    case "emergency_stop":
    case "chassis_emergency_stop": return qsTr("emergency stop") + tolvoTranslator.emptyString
    case "e_skin": return qsTr("E-skin") + tolvoTranslator.emptyString
    }
    return qsTr("offline") + tolvoTranslator.emptyString
}

function clampLevel(level) {
    var value = Math.round(Number(level))
    if (isNaN(value))
        return 0
    return Math.max(0, Math.min(100, value))
}

// The gauge's needle: -90 degrees empty, 0 half, +90 full.
function needleAngle(level) {
    return clampLevel(level) * 1.8 - 90
}

// Level and the two durations (milliseconds) as the panel shows them.
function batteryFigures(level, usedMs, leftMs) {
    var used = Tolvo.getFormatTime(usedMs)
    var left = Tolvo.getFormatTime(leftMs)
    return { "level": clampLevel(level), "usedHours": used.hours, "usedMinutes": used.minutes,
             "leftHours": left.hours, "leftMinutes": left.minutes }
}

function batteryText(figures) {
    return qsTr("Current: %1%, Used: %2 h %3 min, Estimated: %4 h %5 min")
            .arg(figures.level).arg(figures.usedHours).arg(figures.usedMinutes)
            .arg(figures.leftHours).arg(figures.leftMinutes) + tolvoTranslator.emptyString
}

// The country part of a robot's "zh_CN" style locale.
function localeValue(locale) {
    var text = String(locale === undefined || locale === null ? "" : locale)
    var at = text.indexOf("_")
    return at < 0 ? "" : text.substring(at + 1)
}

// The entries of tolvoLangs from a get_language reply.
function languageEntries(currLocal, allLocals) {
    var current = localeValue(currLocal)
    var entries = []
    var parts = String(allLocals === undefined || allLocals === null ? "" : allLocals).replace(/[\[\]]/g, "").split(",")
    for (var i = 0; i < parts.length; ++i) {
        var code = parts[i].replace(/\s/g, "")
        var at = code.indexOf("_")
        if (at < 0)
            continue
        var lang = code.substring(0, at)
        var value = code.substring(at + 1)
        entries.push({ "idx": entries.length, "value": value, "lang": lang,
                       "name": mainWindow.getLanguageName(code), "checked": value === current })
    }
    return { "current": current, "entries": entries }
}

// The entries of tolvoSpeakers from a "speaker_list".
function voiceEntries(speakerList, current) {
    var list = Array.isArray(speakerList) ? speakerList : []
    var entries = []
    for (var i = 0; i < list.length; ++i) {
        if (list[i] === null || typeof list[i] !== "object" || list[i].value === undefined)
            continue
        var value = String(list[i].value)
        entries.push({ "idx": entries.length, "value": value, "name": mainWindow.speakerName(value),
                       "checked": value === String(current) })
    }
    return entries
}

function fillModel(model, entries) {
    model.clear()
    for (var i = 0; i < entries.length; ++i)
        model.append(entries[i])
}
