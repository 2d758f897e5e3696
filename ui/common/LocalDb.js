.pragma library
.import QtQuick.LocalStorage 2.15 as Sql

/*
 * The console's local database, kept by the interface in the engine's offline
 * storage. Every value is a bound parameter; a table name built from a map
 * name or a language code is a quoted identifier with its quotes doubled.
 * Rows are returned as plain objects keyed by column name; the engine binds an
 * empty text as NULL, so empty texts read back as null. No function throws:
 * failures are logged and give an empty or false result.
 *
 * open(options) -> session
 *     options: { version: tolvoDBAdm.databaseVersion(),
 *                language: tolvoTranslator.getLanguage(),
 *                createUuid: function () { return tolvoApp.createUuid() } }
 *     Opens "Tolvo_" + version and, in one transaction, creates the missing
 *     tables, adds the later columns, migrates old layouts and writes the
 *     first-run rows: the application data row, the console's account
 *     ("PC_" + createUuid(), with an empty company), the greeting timing row
 *     and the two default greetings. Running it again changes nothing.
 *     session: { db, playMode, tolvoSn, userName, userCompany, accountCreated, error }
 *       db             the database handle (null when it could not be opened)
 *       playMode       the saved play mode ("mode_loop_normal" on a first start)
 *       tolvoSn        the saved selected robot, "" when none
 *       userName, userCompany  the account row; an empty company means the
 *                      company page must ask for it before any login
 *       accountCreated true when the account was made by this call
 *       error          "" or why the database could not be opened or set up
 *
 * transaction(db, work) -> bool
 *     runs work(tx) in a transaction that is rolled back when work throws
 *     (the engine's own db.transaction() commits the statements run before
 *     an exception); screens writing several statements should use it
 * robots(db)                  `robot` rows in table order
 * greetings(db)               `greet_list` rows in table order
 * advertisements(db)          `ad_list` rows in table order, each with `displays`:
 *                             its `ad_display_list` rows by display_idx
 * timers(db)                  `timer_settings` rows in table order
 * quickTalks(db)              `quick_talk_list` rows, highest id (newest or topped) first
 * localEmotions(db, language) `local_emotions_<language>` rows; the table is made if missing
 * mapRobots(db, mapName)      `map_<mapName>_robots` rows; the table is made if missing
 * storeMapRobots(db, mapName, robots) -> bool
 *     replaces that table with one row per entry of robots
 *     ({ robotSn, robotName, robotStatus, battery, mapX, mapY, mapTheta }),
 *     an "online" robot being stored as "offline"
 * storeQuitState(db, playMode, tolvoSn) -> bool
 *     at quit: saves the play mode, deletes the "Talk" sync records that did
 *     not finish, saves the selected robot unless tolvoSn is empty
 * storeLanguage(db, language) -> bool
 *     when the window goes: saves the interface language for the next start
 * quotedIdentifier(name), mapRobotsTable(mapName), localEmotionsTable(language)
 */

var databaseDescription = "The tolvo local storage."
var databaseEstimatedSize = 1000000
var defaultPlayMode = "mode_loop_normal"
var syncKindTalk = "Talk"
var accountPrefix = "PC_"

var idColumn = "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"

var robotColumns = "sn TEXT NOT NULL, name TEXT, map TEXT, speed FLOAT(4) DEFAULT 0.2, "
        + "battery_level INTEGER DEFAULT 100, battery_lefttime TEXT, battery_usedtime TEXT"
var robotLaterColumns = [["hardware_version", "TEXT"], ["has_battery", "INTEGER"],
                         ["user_enable_online", "INTEGER"], ["msg_encrypt", "INTEGER"], ["cloud", "TEXT"]]
var mapColumns = "mapName TEXT NOT NULL, mapType INTEGER, modifyTime INTEGER, original TEXT, "
        + "original_url TEXT, bmp TEXT, bmp_url TEXT, resolution FLOAT, bmp_w INTEGER, bmp_h INTEGER, "
        + "bmp_x FLOAT, bmp_y FLOAT, beautify TEXT, beautify_w INTEGER, beautify_h INTEGER, "
        + "beautify_url TEXT, json TEXT, json_url TEXT, map_cfg TEXT, status TEXT"
var mapLaterColumns = [["mapType", "INTEGER"], ["modifyTime", "INTEGER"]]
var mapExtraInfoColumns = "mapName TEXT NOT NULL, importDir TEXT, mapMd5 TEXT"
var appdataColumns = "play_mode TEXT, language TEXT, tolvo_sn TEXT"
var appdataLaterColumns = [["softwareversion", "TEXT"]]
var functionSettingsColumns = "greet_idle_time INTEGER, greet_duration INTEGER, greet_free_time INTEGER"
var timerSettingsColumns = "uuid TEXT, type INTEGER, start_time INTEGER, end_time INTEGER, "
        + "play_event TEXT, play_mode TEXT"
var mapRobotsColumns = "robotSn TEXT NOT NULL, robotName TEXT, robotStatus TEXT, battery INTEGER, "
        + "mapX REAL, mapY REAL, mapTheta REAL"

var fixedTables = [
    ["sync_list", "file_name TEXT NOT NULL, remote_file_name TEXT, file_type TEXT, file_url TEXT, "
                  + "rbt_sn TEXT, rbt_name TEXT, file_size TEXT, sync_time TEXT, status TEXT"],
    ["map", mapColumns],
    ["mapExtraInfo", mapExtraInfoColumns],
    ["map_node_media", "mapName TEXT NOT NULL, routineName TEXT, tourNode TEXT, mediaUrl TEXT"],
    ["user", "user TEXT NOT NULL, company TEXT"],
    ["appdata", appdataColumns],
    ["rbt_user", rbtUserColumns()],
    ["greet_list", "greet_id INTEGER, greet_type INTEGER, set_scheme INTEGER, scheme_idx INTEGER, "
                   + "perform_idx INTEGER, tts TEXT, action TEXT, display_type INTEGER, "
                   + "display_content TEXT, display_time INTEGER"],
    ["ad_list", "ad_id TEXT, ad_name TEXT, lately_sync INTEGER"],
    ["ad_display_list", "ad_id TEXT, display_idx INTEGER, display_type INTEGER, tts TEXT, "
                        + "file_url TEXT, image_time INTEGER"],
    ["function_settings", functionSettingsColumns],
    ["timer_settings", timerSettingsColumns]
]

var codes = null

// The shared codes, from the same object the screens know as tolvoConstant.
function constants() {
    if (!codes)
        codes = Qt.createComponent(Qt.resolvedUrl("TolvoConstant.qml")).createObject(null)
    return codes
}

function rbtUserColumns() {
    var columns = ["sn TEXT", "key TEXT", "name TEXT", "title TEXT", "gender INTEGER",
                   "status INTEGER", "note TEXT", "size INTEGER"]
    for (var k = 0; k < 4; ++k)
        columns.push("face" + k + " TEXT", "local_face" + k + " TEXT", "feature" + k + " TEXT")
    return columns.join(", ")
}

function localEmotionsColumns() {
    var columns = ["name TEXT", "face TEXT", "face_image TEXT"]
    var groups = ["action", "command", "tts"]
    for (var g = 0; g < groups.length; ++g)
        for (var i = 1; i <= 10; ++i)
            columns.push(groups[g] + i + " TEXT")
    return columns.join(", ")
}

function quotedIdentifier(name) {
    return '"' + String(name).replace(/"/g, '""') + '"'
}

function mapRobotsTable(mapName) {
    return quotedIdentifier("map_" + mapName + "_robots")
}

function localEmotionsTable(language) {
    return quotedIdentifier("local_emotions_" + language)
}

function createStatement(table, columns) {
    return "CREATE TABLE IF NOT EXISTS " + table + " (" + idColumn + ", " + columns + ")"
}

function rowsOf(result) {
    var rows = []
    for (var i = 0; i < result.rows.length; ++i)
        rows.push(result.rows.item(i))
    return rows
}

function tableSql(tx, table) {
    var result = tx.executeSql("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", [table])
    return result.rows.length > 0 ? String(result.rows.item(0).sql) : ""
}

function columnNames(tx, table) {
    return rowsOf(tx.executeSql("PRAGMA table_info(" + quotedIdentifier(table) + ")")).map(function (column) {
        return column.name
    })
}

// A column is added only when the table's SQL text does not mention it yet.
function addColumnIfMissing(tx, table, column, type) {
    if (tableSql(tx, table).indexOf(column) < 0)
        tx.executeSql("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type)
}

function addColumnsIfMissing(tx, table, columns) {
    for (var i = 0; i < columns.length; ++i)
        addColumnIfMissing(tx, table, columns[i][0], columns[i][1])
}

// Older releases kept a spare column "backup1" where the current layout has
// target. When the table's SQL lacks marker it is renamed, made again in the
// current layout, its rows are copied with backup1 going into target, and the
// old table is dropped.
function rebuildOldLayout(tx, table, marker, columns, target) {
    if (tableSql(tx, table).indexOf(marker) >= 0)
        return
    var old = table + "Old"
    tx.executeSql("ALTER TABLE " + table + " RENAME TO " + old)
    tx.executeSql(createStatement(table, columns))
    var oldColumns = columnNames(tx, old)
    var from = []
    var to = []
    columnNames(tx, table).forEach(function (column) {
        if (column !== target && oldColumns.indexOf(column) >= 0) {
            from.push(column)
            to.push(column)
        }
    })
    if (oldColumns.indexOf("backup1") >= 0) {
        from.push("backup1")
        to.push(target)
    }
    tx.executeSql("INSERT INTO " + table + " (" + to.join(", ") + ") SELECT " + from.join(", ") + " FROM " + old)
    tx.executeSql("DROP TABLE " + old)
}

function createTables(tx, language) {
    tx.executeSql(createStatement("robot", robotColumns))
    addColumnsIfMissing(tx, "robot", robotLaterColumns)
    for (var i = 0; i < fixedTables.length; ++i) {
        tx.executeSql(createStatement(fixedTables[i][0], fixedTables[i][1]))
        if (fixedTables[i][0] === "appdata")
            addColumnsIfMissing(tx, "appdata", appdataLaterColumns)
    }
    tx.executeSql(createStatement(localEmotionsTable(language), localEmotionsColumns()))
    tx.executeSql(createStatement("quick_talk_list", "talk_id TEXT, face TEXT, action TEXT, tts TEXT"))
}

function readAppData(tx, session) {
    var result = tx.executeSql("SELECT play_mode, tolvo_sn FROM appdata ORDER BY id LIMIT 1")
    if (result.rows.length === 0) {
        tx.executeSql("INSERT INTO appdata (play_mode, language, tolvo_sn) VALUES (?, ?, ?)",
                      [defaultPlayMode, "", ""])
        return
    }
    var row = result.rows.item(0)
    if (row.play_mode)
        session.playMode = row.play_mode
    if (row.tolvo_sn !== null && row.tolvo_sn !== undefined)
        session.tolvoSn = String(row.tolvo_sn)
}

function readOrCreateAccount(tx, session, createUuid) {
    var result = tx.executeSql("SELECT user, company FROM user ORDER BY id LIMIT 1")
    if (result.rows.length > 0) {
        var row = result.rows.item(0)
        session.userName = String(row.user)
        session.userCompany = row.company ? String(row.company) : ""
        return
    }
    var uuid = typeof createUuid === "function" ? createUuid() : ""
    if (!uuid)
        throw new Error("no UUID for the console's account")
    session.userName = accountPrefix + uuid
    session.userCompany = ""
    session.accountCreated = true
    tx.executeSql("INSERT INTO user (user, company) VALUES (?, ?)", [session.userName, ""])
}

function upgradeOldLayouts(tx) {
    addColumnsIfMissing(tx, "map", mapLaterColumns)
    rebuildOldLayout(tx, "mapExtraInfo", "mapMd5", mapExtraInfoColumns, "mapMd5")
    rebuildOldLayout(tx, "timer_settings", "play_mode", timerSettingsColumns, "play_mode")
    rebuildOldLayout(tx, "function_settings", "greet_free_time", functionSettingsColumns, "greet_free_time")
}

function insertFirstRunRows(tx) {
    if (tx.executeSql("SELECT id FROM function_settings LIMIT 1").rows.length === 0)
        tx.executeSql("INSERT INTO function_settings (greet_idle_time, greet_duration, greet_free_time) "
                      + "VALUES (?, ?, ?)", [3, 4, 15])
    if (tx.executeSql("SELECT id FROM greet_list LIMIT 1").rows.length > 0)
        return
    var c = constants()
    var greeting = qsTr("Hello, $name$. Welcome to here!")
    var types = [c.enum_default_single, c.enum_default_multiple]
    for (var greetId = 0; greetId < types.length; ++greetId)
        tx.executeSql("INSERT INTO greet_list (greet_id, greet_type, set_scheme, scheme_idx, perform_idx, "
                      + "tts, action, display_type, display_content, display_time) "
                      + "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      [greetId, types[greetId], 0, 1, 0, greeting, "", c.display_type_null, "", 0])
}

// The engine's db.transaction() commits what ran before an exception in its
// callback; here the work is rolled back and the exception passed on.
function atomically(db, work) {
    var failure = null
    db.transaction(function (tx) {
        try {
            work(tx)
        } catch (e) {
            failure = e
            try {
                tx.executeSql("ROLLBACK")
            } catch (alreadyEnded) {
                // SQLite ended the transaction itself
            }
        }
    })
    if (failure !== null)
        throw failure
}

function open(options) {
    var session = { db: null, playMode: defaultPlayMode, tolvoSn: "", userName: "", userCompany: "",
                    accountCreated: false, error: "" }
    try {
        var db = Sql.LocalStorage.openDatabaseSync("Tolvo_" + options.version, options.version,
                                                   databaseDescription, databaseEstimatedSize)
        atomically(db, function (tx) {
            createTables(tx, options.language)
            readAppData(tx, session)
            readOrCreateAccount(tx, session, options.createUuid)
            upgradeOldLayouts(tx)
            insertFirstRunRows(tx)
        })
        session.db = db
    } catch (e) {
        // The transaction was rolled back: nothing of this attempt is kept.
        session.accountCreated = false
        session.userName = ""
        session.error = String(e.message !== undefined ? e.message : e)
        console.error("LocalDb.open", session.error)
    }
    return session
}

function select(name, db, statement, values) {
    var rows = []
    try {
        db.readTransaction(function (tx) {
            rows = rowsOf(tx.executeSql(statement, values || []))
        })
    } catch (e) {
        console.error("LocalDb." + name, e.message !== undefined ? e.message : e)
    }
    return rows
}

function write(name, db, work) {
    try {
        atomically(db, work)
        return true
    } catch (e) {
        console.error("LocalDb." + name, e.message !== undefined ? e.message : e)
        return false
    }
}

function transaction(db, work) {
    return write("transaction", db, work)
}

function robots(db) {
    return select("robots", db, "SELECT * FROM robot ORDER BY id")
}

function greetings(db) {
    return select("greetings", db, "SELECT * FROM greet_list ORDER BY id")
}

function advertisements(db) {
    var ads = select("advertisements", db, "SELECT * FROM ad_list ORDER BY id")
    var displays = select("advertisements", db, "SELECT * FROM ad_display_list ORDER BY display_idx, id")
    ads.forEach(function (ad) {
        ad.displays = displays.filter(function (display) { return display.ad_id === ad.ad_id })
    })
    return ads
}

function timers(db) {
    return select("timers", db, "SELECT * FROM timer_settings ORDER BY id")
}

function quickTalks(db) {
    return select("quickTalks", db, "SELECT * FROM quick_talk_list ORDER BY id DESC")
}

function selectCreating(name, db, table, columns) {
    var rows = []
    write(name, db, function (tx) {
        tx.executeSql(createStatement(table, columns))
        rows = rowsOf(tx.executeSql("SELECT * FROM " + table + " ORDER BY id"))
    })
    return rows
}

function localEmotions(db, language) {
    return selectCreating("localEmotions", db, localEmotionsTable(language), localEmotionsColumns())
}

function mapRobots(db, mapName) {
    return selectCreating("mapRobots", db, mapRobotsTable(mapName), mapRobotsColumns)
}

function storeMapRobots(db, mapName, robotList) {
    var c = constants()
    var table = mapRobotsTable(mapName)
    return write("storeMapRobots", db, function (tx) {
        tx.executeSql("DROP TABLE IF EXISTS " + table)
        tx.executeSql(createStatement(table, mapRobotsColumns))
        robotList.forEach(function (robot) {
            var status = robot.robotStatus === c.robot_status_online ? c.robot_status_offline : robot.robotStatus
            tx.executeSql("INSERT INTO " + table + " (robotSn, robotName, robotStatus, battery, mapX, mapY, mapTheta) "
                          + "VALUES (?, ?, ?, ?, ?, ?, ?)",
                          [robot.robotSn, robot.robotName, status, robot.battery, robot.mapX, robot.mapY, robot.mapTheta])
        })
    })
}

function storeQuitState(db, playMode, tolvoSn) {
    return write("storeQuitState", db, function (tx) {
        tx.executeSql("UPDATE appdata SET play_mode = ?", [playMode])
        tx.executeSql("DELETE FROM sync_list WHERE file_type = ? AND IFNULL(status, '') <> ?",
                      [syncKindTalk, constants().sync_status_ok])
        if (tolvoSn)
            tx.executeSql("UPDATE appdata SET tolvo_sn = ?", [tolvoSn])
    })
}

function storeLanguage(db, language) {
    return write("storeLanguage", db, function (tx) {
        tx.executeSql("UPDATE appdata SET language = ?", [language])
    })
}
