import QtQuick 2.15

// The codes that the screens store in the local database and put into robot
// messages and content files. The numeric codes of the groups marked "sent to
// robots" travel as type fields and must keep these values.
QtObject {
    // Greeting and person types (sent to robots); there is no 2 and no 6.
    readonly property int enum_null: -1
    readonly property int enum_default_single: 0
    readonly property int enum_default_multiple: 1
    readonly property int enum_visitor: 3
    readonly property int enum_admin: 4
    readonly property int enum_superAdmin: 5
    readonly property int enum_stranger: 7

    // Display types of a greeting or advertisement step (sent to robots).
    readonly property int display_type_null: 0
    readonly property int display_type_face: 1
    readonly property int display_type_image: 2
    readonly property int display_type_video: 3
    readonly property int display_type_mp3: 4
    readonly property int display_type_imagetxt: 5

    // Picture display-time classes.
    readonly property int time_15_second: 1
    readonly property int time_30_second: 2
    readonly property int time_1_minute: 3
    readonly property int time_2_minute: 4
    readonly property int time_3_minute: 5

    // Sync content types (sent to robots).
    readonly property int sync_type_null: 0
    readonly property int sync_type_map: 1
    readonly property int sync_type_user: 2
    readonly property int sync_type_file: 3
    readonly property int sync_type_greet: 4
    readonly property int sync_type_ad: 5
    readonly property int sync_type_timer: 6
    readonly property int sync_type_talk: 7

    // File types (sent to robots).
    readonly property int file_type_null: 0
    readonly property int file_type_music: 1
    readonly property int file_type_video: 2
    readonly property int file_type_picture: 3
    readonly property int file_type_map: 4

    // Timer types (sent to robots).
    readonly property int timer_null: -1
    readonly property int timer_music: 0
    readonly property int timer_video: 1
    readonly property int timer_ad: 2
    readonly property int timer_dance: 3
    readonly property int timer_charge: 4
    readonly property int timer_power_on: 5
    readonly property int timer_power_off: 6

    // Navigation states reported by a robot; "finished" is 2 and "cancel" 3.
    // nav_going_alias is a second code for "going" and is handled like it.
    readonly property int nav_start: 0
    readonly property int nav_going: 1
    readonly property int nav_finished: 2
    readonly property int nav_cancel: 3
    readonly property int nav_obstacle: 4
    readonly property int nav_failed: 5
    readonly property int nav_conflict: 6
    readonly property int nav_going_alias: 1000

    // Play modes.
    readonly property int play_mode_loop: 1
    readonly property int play_mode_random: 2

    // Limits and markers. map_no_location is 0x7F800000, the bit pattern of
    // single-precision positive infinity: the robot has no location on its map.
    readonly property int max_greet_scheme_count: 5
    readonly property int map_no_location: 2139095040

    // Greeting-setting page indices (screen-internal).
    readonly property int pageGreet: 0
    readonly property int pageGreetNodeDetailed: 1
    readonly property int pageNoAd: 2
    readonly property int pageAd: 3
    readonly property int pageNoTimerSettings: 4
    readonly property int pageTimerSettings: 5
    readonly property int pageCreateTimer: 6
    readonly property int pageTimerInfo: 7
    readonly property int pageTalk: 8

    // Window state.
    readonly property string window_status_close: "closed"
    readonly property string window_status_max: "max"
    readonly property string window_status_min: "min"
    readonly property string window_status_normal: "normal"

    // Message-box kind; "Info" alone starts with a capital letter.
    readonly property string type_info: "Info"
    readonly property string type_warn: "warn"
    readonly property string type_error: "error"
    readonly property string type_timer_warn: "warn_with_timer"

    // Robot status.
    readonly property string robot_status_online: "online"
    readonly property string robot_status_offline: "offline"
    readonly property string robot_status_trouble: "trouble"
    readonly property string robot_status_lowPower: "lowPower"

    // Trouble keys.
    readonly property string trouble_key_charge_fault: "charge_fault"
    readonly property string trouble_key_no_location: "no_location"
    readonly property string trouble_key_subscribe_position: "subscribe_position_failed"
    readonly property string trouble_key_subscribe_trouble: "subscribe_trouble_failed"
    readonly property string trouble_key_subscribe_charge: "subscribe_charge_failed"

    // Talk comparison kind.
    readonly property string talk_cmptype_command: "command"
    readonly property string talk_cmptype_tts: "tts"

    // Sync status.
    readonly property string sync_status_ok: "status_sync_ok"
    readonly property string sync_status_failed: "status_sync_failed"

    // Robot hardware version.
    readonly property string robot_hardversion_1: "tolvo"
    readonly property string robot_hardversion_1s: "tolvo1s"
    readonly property string robot_hardversion_1c: "tolvo1c"
    readonly property string robot_hardversion_all: "tolvoall"
}
