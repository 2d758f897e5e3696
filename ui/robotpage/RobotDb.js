// The robot table of the local database, as the robot page reads and writes it.
.import "../common/LocalDb.js" as LocalDb

function robotRow(db, sn) {
    if (db === null)
        return null
    var rows = LocalDb.select("robotRow", db, "SELECT * FROM robot WHERE sn = ?", [sn])
    return rows.length > 0 ? rows[0] : null
}

// A newly bound robot starts full, with ten hours left.
function insertRobot(db, robot) {
    if (db === null)
        return false
    return LocalDb.write("insertRobot", db, function (tx) {
        tx.executeSql("INSERT INTO robot (sn, name, battery_level, battery_lefttime, battery_usedtime, "
                      + "hardware_version, has_battery, msg_encrypt, cloud) VALUES (?, ?, 100, '36000000', '0', ?, ?, ?, ?)",
                      [robot.sn, robot.name, robot.hardware_version, robot.has_battery, robot.msg_encrypt, robot.cloud])
    })
}

// What a repeated binding learns about a robot that is already stored.
function updateBinding(db, robot) {
    if (db === null)
        return false
    return LocalDb.write("updateBinding", db, function (tx) {
        tx.executeSql("UPDATE robot SET name = ?, hardware_version = ?, has_battery = ?, msg_encrypt = ?, cloud = ? "
                      + "WHERE sn = ?",
                      [robot.name, robot.hardware_version, robot.has_battery, robot.msg_encrypt, robot.cloud, robot.sn])
    })
}

function storeName(db, sn, name) {
    if (db === null)
        return false
    return LocalDb.write("storeName", db, function (tx) {
        tx.executeSql("UPDATE robot SET name = ? WHERE sn = ?", [name, sn])
    })
}

// Durations are kept as milliseconds in text.
function storeBattery(db, sn, level, usedMs, leftMs) {
    if (db === null)
        return false
    return LocalDb.write("storeBattery", db, function (tx) {
        tx.executeSql("UPDATE robot SET battery_level = ?, battery_usedtime = ?, battery_lefttime = ? WHERE sn = ?",
                      [level, String(usedMs), String(leftMs), sn])
    })
}

function deleteRobot(db, sn) {
    if (db === null)
        return false
    return LocalDb.write("deleteRobot", db, function (tx) {
        tx.executeSql("DELETE FROM robot WHERE sn = ?", [sn])
    })
}

function speedOf(db, sn, fallback) {
    var row = robotRow(db, sn)
    var speed = row === null ? NaN : Number(row.speed)
    return row === null || row.speed === null || isNaN(speed) ? fallback : speed
}
