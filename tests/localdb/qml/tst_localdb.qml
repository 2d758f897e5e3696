import QtQuick 2.15
import QtTest 1.2
import "../../../ui/common/LocalDb.js" as LocalDb

// The interface's local database on a real offline-storage SQLite file.
TestCase {
    id: testCase
    name: "LocalDb"

    readonly property string greetingZh: "您好，$name$。欢迎光临！"
    readonly property var allTables: ["ad_display_list", "ad_list", "appdata", "function_settings", "greet_list",
                                      "local_emotions_zh_CN", "map", "mapExtraInfo", "map_node_media",
                                      "quick_talk_list", "rbt_user", "robot", "sync_list", "timer_settings", "user"]
    property var session: null

    function openDb(language, createUuid) {
        session = LocalDb.open({
            version: tolvoDBAdm.databaseVersion(),
            language: language === undefined ? "zh_CN" : language,
            createUuid: createUuid === undefined ? function () { return tolvoApp.createUuid() } : createUuid
        })
        return session
    }
    // A new process start: the engine's database handles go, the files stay.
    function restart() {
        session = null
        gc()
        testStorage.restart()
    }
    function rows(statement, values) {
        return testStorage.query(statement, values || [])
    }
    function tableNames() {
        return rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name")
                .map(function (row) { return row.name })
    }
    function columns(table) {
        return rows("SELECT name FROM pragma_table_info(?)", [table]).map(function (row) { return row.name })
    }
    function tableExists(table) {
        return rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", [table]).length === 1
    }

    function initTestCase() {
        tolvoTranslator.installTranslator("zh_CN")
    }
    function init() {
        session = null
        gc()
        testStorage.reset()
    }

    function test_firstStart() {
        var s = openDb()
        compare(s.error, "")
        verify(s.db)
        verify(s.accountCreated)
        verify(/^PC_[0-9A-F]{32}$/.test(s.userName), s.userName)
        compare(s.userCompany, "")
        compare(s.playMode, "mode_loop_normal")
        compare(s.tolvoSn, "")

        // Where the engine keeps it, and where the native side will find it.
        compare(testStorage.databaseFile(), testStorage.root() + "/Databases/" + Qt.md5("Tolvo_1.0.6") + ".sqlite")
        compare(testStorage.foundByDbAdm(), testStorage.databaseFile())
        var ini = testStorage.iniValues()
        compare(ini.Name, "Tolvo_1.0.6")
        compare(ini.Version, "1.0.6")
        compare(ini.Description, "The tolvo local storage.")
        compare(Number(ini.EstimatedSize), 1000000)

        compare(tableNames(), allTables)
        compare(columns("robot"), ["id", "sn", "name", "map", "speed", "battery_level", "battery_lefttime",
                                   "battery_usedtime", "hardware_version", "has_battery", "user_enable_online",
                                   "msg_encrypt", "cloud"])
        compare(columns("appdata"), ["id", "play_mode", "language", "tolvo_sn", "softwareversion"])
        compare(columns("rbt_user").length, 1 + 8 + 12)
        compare(columns("local_emotions_zh_CN").length, 1 + 3 + 30)

        // The engine binds empty texts as NULL.
        compare(rows("SELECT user, company FROM user"), [{ user: s.userName, company: null }])
        compare(rows("SELECT play_mode, language, tolvo_sn, softwareversion FROM appdata"),
                [{ play_mode: "mode_loop_normal", language: null, tolvo_sn: null, softwareversion: null }])
        compare(rows("SELECT greet_idle_time, greet_duration, greet_free_time FROM function_settings"),
                [{ greet_idle_time: 3, greet_duration: 4, greet_free_time: 15 }])
        var greeting = { set_scheme: 0, scheme_idx: 1, perform_idx: 0, tts: greetingZh, action: null,
                         display_type: 0, display_content: null, display_time: 0 }
        compare(rows("SELECT greet_id, greet_type, set_scheme, scheme_idx, perform_idx, tts, action, display_type, "
                     + "display_content, display_time FROM greet_list ORDER BY id"),
                [Object.assign({ greet_id: 0, greet_type: 0 }, greeting),
                 Object.assign({ greet_id: 1, greet_type: 1 }, greeting)])
    }

    function test_secondStartChangesNothing() {
        var first = openDb()
        verify(LocalDb.storeQuitState(first.db, "mode_loop_one", "Tolvo101a0b1c2d3e4f5"))
        var account = first.userName
        var before = testStorage.dump()
        first = null
        restart()

        var second = openDb()
        compare(second.error, "")
        verify(!second.accountCreated)
        compare(second.userName, account)
        compare(second.playMode, "mode_loop_one")
        compare(second.tolvoSn, "Tolvo101a0b1c2d3e4f5")
        compare(testStorage.dump(), before)
    }

    function test_storedCompanyIsReturned() {
        var account = openDb().userName
        rows("UPDATE user SET company = ?", ["10086"])
        restart()
        var second = openDb()
        compare(second.userName, account)
        compare(second.userCompany, "10086")
    }

    function test_oldLayoutIsMigratedOnce() {
        testStorage.installFixture("old-layout", "1.0.6")
        var s = openDb("th_TH")
        compare(s.error, "")
        verify(!s.accountCreated)
        compare(s.userName, "PC_0123456789ABCDEF0123456789ABCDEF")
        compare(s.userCompany, "10086")
        compare(s.playMode, "mode_loop_random")
        compare(s.tolvoSn, "Tolvo101a0b1c2d3e4f6")

        compare(columns("mapExtraInfo"), ["id", "mapName", "importDir", "mapMd5"])
        compare(rows("SELECT * FROM mapExtraInfo ORDER BY id"), [
            { id: 4, mapName: "floor1", importDir: "/home/op/maps/floor1", mapMd5: "0cc175b9c0f1b6a831c399e269772661" },
            { id: 7, mapName: "floor2", importDir: "/home/op/maps/floor2", mapMd5: "92eb5ffee6ae2fec3ad71c777531578f" }])
        compare(columns("timer_settings"), ["id", "uuid", "type", "start_time", "end_time", "play_event", "play_mode"])
        compare(rows("SELECT uuid, type, play_event, play_mode FROM timer_settings ORDER BY id"), [
            { uuid: "5E2C6A1F0B8D4C3A9E7F1D2B3C4A5E6F", type: 0, play_event: "file:///music/a.mp3", play_mode: "2" },
            { uuid: "5E2C6A1F0B8D4C3A9E7F1D2B3C4A5E6F", type: 0, play_event: "file:///music/b.mp3", play_mode: "2" },
            { uuid: "A1B2C3D4E5F60718293A4B5C6D7E8F90", type: 4, play_event: "", play_mode: "1" }])
        compare(columns("function_settings"), ["id", "greet_idle_time", "greet_duration", "greet_free_time"])
        compare(rows("SELECT greet_idle_time, greet_duration, greet_free_time FROM function_settings"),
                [{ greet_idle_time: 2, greet_duration: 5, greet_free_time: 40 }])

        // Later columns added, rows kept.
        compare(columns("robot").slice(-5), ["hardware_version", "has_battery", "user_enable_online", "msg_encrypt", "cloud"])
        compare(rows("SELECT sn, name, hardware_version FROM robot ORDER BY id"), [
            { sn: "Tolvo101a0b1c2d3e4f5", name: "Lobby", hardware_version: null },
            { sn: "Tolvo101a0b1c2d3e4f6", name: "Hall", hardware_version: null }])
        compare(columns("map").slice(-2), ["mapType", "modifyTime"])
        compare(rows("SELECT mapName, bmp_w FROM map"), [{ mapName: "floor1", bmp_w: 800 }])
        compare(rows("SELECT language, softwareversion FROM appdata"), [{ language: "th_TH", softwareversion: null }])
        // The stored greeting stays the only one.
        compare(rows("SELECT greet_id, tts FROM greet_list"), [{ greet_id: 0, tts: "Welcome back, $name$!" }])
        compare(tableNames().filter(function (name) { return /Old$/.test(name) }), [])
        verify(tableExists("local_emotions_th_TH"))

        var migrated = testStorage.dump()
        s = null
        restart()
        compare(openDb("th_TH").error, "")
        compare(testStorage.dump(), migrated)
    }

    function test_failedOpenKeepsNothing() {
        var s = openDb("zh_CN", function () { return "" })
        verify(s.error.length > 0)
        compare(s.db, null)
        verify(!s.accountCreated)
        compare(tableNames(), [])
        // The loaders answer a missing database with empty results.
        compare(LocalDb.robots(s.db), [])
        verify(!LocalDb.storeQuitState(s.db, "mode_loop_normal", ""))
    }

    function test_otherVersionIsReported() {
        testStorage.installFixture("old-layout", "1.0.5")
        var s = openDb()
        verify(s.error.length > 0, "a version mismatch is reported")
        compare(s.db, null)
    }

    function test_mapNamesAreQuoted_data() {
        return [{ tag: "apostrophe", name: "O'Brien" },
                { tag: "double quotes", name: 'Hall "A"' },
                { tag: "statement", name: 'x"; DROP TABLE robot; --' },
                { tag: "Chinese and spaces", name: "一楼 大厅" }]
    }
    function test_mapNamesAreQuoted(data) {
        var s = openDb()
        var table = "map_" + data.name + "_robots"
        compare(LocalDb.mapRobots(s.db, data.name), [])
        verify(tableExists(table), table)

        var markers = [{ robotSn: "Tolvo101a0b1c2d3e4f5", robotName: "Lobby", robotStatus: "online",
                         battery: 80, mapX: 1.5, mapY: -2.25, mapTheta: 0.5 },
                       { robotSn: "Tolvo101a0b1c2d3e4f6", robotName: "O'Hall", robotStatus: "trouble",
                         battery: 20, mapX: 2139095040, mapY: 2139095040, mapTheta: 0 }]
        verify(LocalDb.storeMapRobots(s.db, data.name, markers))
        var stored = LocalDb.mapRobots(s.db, data.name)
        compare(stored.map(function (row) { return row.robotStatus }), ["offline", "trouble"])
        compare(stored[0].mapY, -2.25)
        compare(stored[1].robotName, "O'Hall")
        compare(stored[1].mapX, 2139095040)

        verify(LocalDb.storeMapRobots(s.db, data.name, markers.slice(1)))
        compare(rows('SELECT robotSn FROM "' + table.replace(/"/g, '""') + '"'), [{ robotSn: "Tolvo101a0b1c2d3e4f6" }])
        verify(tableExists("robot"))
    }

    function test_languageCodesAreQuoted_data() {
        return [{ tag: "double quote", language: 'zh"CN' },
                { tag: "apostrophe", language: "en'US" },
                { tag: "statement", language: 'x"; DROP TABLE appdata; --' }]
    }
    function test_languageCodesAreQuoted(data) {
        var s = openDb(data.language)
        compare(s.error, "")
        verify(tableExists("local_emotions_" + data.language))
        compare(LocalDb.localEmotions(s.db, data.language), [])
        compare(LocalDb.localEmotions(s.db, data.language + "2"), [])
        verify(tableExists("local_emotions_" + data.language + "2"))
        verify(tableExists("appdata"))
    }

    function test_exitSequence() {
        var s = openDb()
        var insert = "INSERT INTO sync_list (file_name, file_type, rbt_sn, status) VALUES (?, ?, ?, ?)"
        rows(insert, ["talk-done.json", "Talk", "Tolvo101a0b1c2d3e4f5", "status_sync_ok"])
        rows(insert, ["talk-failed.json", "Talk", "Tolvo101a0b1c2d3e4f5", "status_sync_failed"])
        rows(insert, ["talk-pending.json", "Talk", "Tolvo101a0b1c2d3e4f5", null])
        rows(insert, ["map-failed.json", "Maps", "Tolvo101a0b1c2d3e4f5", "status_sync_failed"])
        rows(insert, ["users.json", "Users", "Tolvo101a0b1c2d3e4f6", "uploading"])

        verify(LocalDb.storeQuitState(s.db, "mode_loop_one", "Tolvo101a0b1c2d3e4f6"))
        compare(rows("SELECT file_name FROM sync_list ORDER BY id").map(function (row) { return row.file_name }),
                ["talk-done.json", "map-failed.json", "users.json"])
        compare(rows("SELECT play_mode, tolvo_sn FROM appdata"),
                [{ play_mode: "mode_loop_one", tolvo_sn: "Tolvo101a0b1c2d3e4f6" }])

        // No robot selected: the stored one stays.
        verify(LocalDb.storeQuitState(s.db, "mode_no_loop", ""))
        compare(rows("SELECT play_mode, tolvo_sn FROM appdata"),
                [{ play_mode: "mode_no_loop", tolvo_sn: "Tolvo101a0b1c2d3e4f6" }])

        verify(LocalDb.storeLanguage(s.db, "th_TH"))
        compare(rows("SELECT language FROM appdata"), [{ language: "th_TH" }])
    }

    function test_loaders() {
        var s = openDb()
        rows("INSERT INTO robot (sn, name, cloud) VALUES (?, ?, ?)", ["Tolvo101a0b1c2d3e4f6", "Hall", "aliyun"])
        rows("INSERT INTO robot (sn, name, cloud) VALUES (?, ?, ?)", ["Tolvo101a0b1c2d3e4f5", "Lobby", "qiniu"])
        rows("INSERT INTO ad_list (ad_id, ad_name, lately_sync) VALUES (?, ?, ?)", ["1700000000001", "Spring", 1])
        rows("INSERT INTO ad_list (ad_id, ad_name, lately_sync) VALUES (?, ?, ?)", ["1700000000002", "Summer", 0])
        var display = "INSERT INTO ad_display_list (ad_id, display_idx, display_type, tts, file_url, image_time) VALUES (?, ?, ?, ?, ?, ?)"
        rows(display, ["1700000000001", 1, 3, "", "file:///ad/b.mp4", -1])
        rows(display, ["1700000000001", 0, 5, "Sale", "file:///ad/a.png", 2])
        rows(display, ["1700000000002", 0, 4, "", "file:///ad/c.mp3", -1])
        rows("INSERT INTO timer_settings (uuid, type, start_time, end_time, play_event, play_mode) VALUES (?, ?, ?, ?, ?, ?)",
             ["T1", 3, 100, 200, "dance1", "1"])
        rows("INSERT INTO quick_talk_list (talk_id, face, action, tts) VALUES (?, ?, ?, ?)", ["q1", "smile", "talk1", "Hi"])
        rows("INSERT INTO quick_talk_list (talk_id, face, action, tts) VALUES (?, ?, ?, ?)", ["q2", "sad", "talk2", "Bye"])

        compare(LocalDb.robots(s.db).map(function (row) { return row.sn + "/" + row.cloud }),
                ["Tolvo101a0b1c2d3e4f6/aliyun", "Tolvo101a0b1c2d3e4f5/qiniu"])
        compare(LocalDb.greetings(s.db).map(function (row) { return row.greet_id }), [0, 1])
        var ads = LocalDb.advertisements(s.db)
        compare(ads.map(function (ad) { return ad.ad_name }), ["Spring", "Summer"])
        compare(ads[0].displays.map(function (item) { return item.file_url }), ["file:///ad/a.png", "file:///ad/b.mp4"])
        compare(ads[1].displays.length, 1)
        compare(LocalDb.timers(s.db).map(function (row) { return row.play_event }), ["dance1"])
        compare(LocalDb.quickTalks(s.db).map(function (row) { return row.talk_id }), ["q2", "q1"])
    }
}
