<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="zh_TW">
<context>
    <name>Dispatcher</name>
    <message>
        <source>Simplified Chinese</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連接</translation>
    </message>
    <message>
        <source>Failed to connect to network.</source>
        <translation>網路連接失敗。</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>網路錯誤</translation>
    </message>
    <message>
        <source>Logged out for unknown reason.(Please check your network.)</source>
        <translation>因未知原因登出。（請檢查網路。）</translation>
    </message>
    <message>
        <source>User logout</source>
        <translation>使用者登出</translation>
    </message>
    <message>
        <source>Network problem</source>
        <translation>網路問題</translation>
    </message>
    <message>
        <source>This account has logged in throughh another device</source>
        <translation>此帳號已在另一台裝置上登入</translation>
    </message>
    <message>
        <source>Signaling Key out of date</source>
        <translation>信令金鑰已過期</translation>
    </message>
    <message>
        <source>Repeated exit</source>
        <translation>重複退出</translation>
    </message>
    <message>
        <source>Unknown reason</source>
        <translation>未知原因</translation>
    </message>
    <message>
        <source>Rejected by server</source>
        <translation>被伺服器拒絕</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>login failed</source>
        <translation>登入失敗</translation>
    </message>
    <message>
        <source>Message send failed,unknown error</source>
        <translation>訊息傳送失敗，未知錯誤</translation>
    </message>
    <message>
        <source>Sending message timeout</source>
        <translation>傳送訊息逾時</translation>
    </message>
    <message>
        <source>Please check the enterprice account</source>
        <translation>請檢查企業帳號</translation>
    </message>
    <message>
        <source>Query channel user numbers timeout</source>
        <translation>查詢頻道人數逾時</translation>
    </message>
    <message>
        <source>Logged out for unknown reason</source>
        <translation>因未知原因登出</translation>
    </message>
    <message>
        <source>kicked out by the administrator</source>
        <translation>被管理員踢出</translation>
    </message>
    <message>
        <source>You have not login the enterprise account</source>
        <translation>您尚未登入企業帳號</translation>
    </message>
    <message>
        <source>Get kicked out of the channel when you log out</source>
        <translation>登出時被踢出頻道</translation>
    </message>
    <message>
        <source>Logged out caused by network problem</source>
        <translation>因網路問題登出</translation>
    </message>
    <message>
        <source>Call failed</source>
        <translation>呼叫失敗</translation>
    </message>
    <message>
        <source>Repeated call</source>
        <translation>重複呼叫</translation>
    </message>
    <message>
        <source>The receiver is offline</source>
        <translation>接收方不在線</translation>
    </message>
    <message>
        <source>Call timeout</source>
        <translation>呼叫逾時</translation>
    </message>
    <message>
        <source>Please login</source>
        <translation>請登入</translation>
    </message>
    <message>
        <source>Failed to call parameter</source>
        <translation>呼叫參數錯誤</translation>
    </message>
    <message>
        <source>failed to send message
</source>
        <translation>訊息傳送失敗
</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>原因：</translation>
    </message>
    <message>
        <source>Reason:unknown</source>
        <translation>原因：未知</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The robot is connected by another PC</source>
        <translation>機器人已被其他電腦連接</translation>
    </message>
    <message>
        <source>The robot is moving</source>
        <translation>機器人正在移動</translation>
    </message>
    <message>
        <source>The robot is execting welcome scheme</source>
        <translation>機器人正在執行迎賓方案</translation>
    </message>
    <message>
        <source>The robot is dancing</source>
        <translation>機器人正在跳舞</translation>
    </message>
    <message>
        <source>The robot is visiting the area</source>
        <translation>機器人正在巡遊</translation>
    </message>
    <message>
        <source>Connection failed: Robot is charging.</source>
        <translation>連接失敗：機器人正在充電。</translation>
    </message>
    <message>
        <source>The robot is cruising</source>
        <translation>機器人正在巡航</translation>
    </message>
    <message>
        <source>Robot is upgrading, remote connection is disabled.</source>
        <translation>機器人正在升級，無法遠端連接。</translation>
    </message>
    <message>
        <source>The robot is playing music</source>
        <translation>機器人正在播放音樂</translation>
    </message>
    <message>
        <source>The robot is playing video</source>
        <translation>機器人正在播放影片</translation>
    </message>
    <message>
        <source>The robot is locating</source>
        <translation>機器人正在定位</translation>
    </message>
    <message>
        <source>Start-up setting is processing on the robot </source>
        <translation>機器人正在進行開機設定 </translation>
    </message>
    <message>
        <source>The robot is playing ads</source>
        <translation>機器人正在播放廣告</translation>
    </message>
    <message>
        <source>Robot is at emergency stop, remote connection is disabled.</source>
        <translation>機器人處於急停狀態，無法遠端連接。</translation>
    </message>
    <message>
        <source>The robot is in a video chat</source>
        <translation>機器人正在視訊通話</translation>
    </message>
    <message>
        <source>The robot is doing self-introduction</source>
        <translation>機器人正在做自我介紹</translation>
    </message>
    <message>
        <source>The robot is chatting</source>
        <translation>機器人正在聊天</translation>
    </message>
    <message>
        <source>Ficial recognition is executing on the robot</source>
        <translation>機器人正在進行人臉辨識</translation>
    </message>
    <message>
        <source>The chassis at emergency stop, remote connection is disabled</source>
        <translation>底盤處於急停狀態，無法遠端連接</translation>
    </message>
    <message>
        <source>Robot status :%1</source>
        <translation>機器人狀態：%1</translation>
    </message>
    <message>
        <source>E-skin is displayed on the robot</source>
        <translation>機器人觸發了電子皮膚</translation>
    </message>
    <message>
        <source>Triggered electronic skin, unable to perform operation</source>
        <translation>已觸發電子皮膚，無法執行操作</translation>
    </message>
    <message>
        <source>Robot is upgrading, quit the remote connection</source>
        <translation>機器人正在升級，已退出遠端連接</translation>
    </message>
    <message>
        <source>Robot is at emergency stop, quit the remote connection.</source>
        <translation>機器人處於急停狀態，已退出遠端連接。</translation>
    </message>
    <message>
        <source>The robot has touched an obstacle, please confirm the environment safety of the robot side then continue the operation</source>
        <translation>機器人碰到了障礙物，請確認機器人周圍環境安全後再繼續操作</translation>
    </message>
    <message>
        <source>The robot is carrying out the laid-off route and will not support the connection.</source>
        <translation>機器人正在執行既定路線，不支援連接。</translation>
    </message>
    <message>
        <source>The chassis at emergency stop, quit the remote connection</source>
        <translation>底盤處於急停狀態，已退出遠端連接</translation>
    </message>
    <message>
        <source>Getting local Q&amp;A</source>
        <translation>取得本機問答</translation>
    </message>
    <message>
        <source>Unable to connect the robot</source>
        <translation>無法連接機器人</translation>
    </message>
    <message>
        <source>Failed to get Q&amp;A data</source>
        <translation>取得問答資料失敗</translation>
    </message>
    <message>
        <source>There is no Q&amp;A on this robot</source>
        <translation>此機器人上沒有問答</translation>
    </message>
    <message>
        <source>The robot is synchronizing data, please try again later</source>
        <translation>機器人正在同步資料，請稍後再試</translation>
    </message>
    <message>
        <source>The robot is uploading data, please try again later</source>
        <translation>機器人正在上傳資料，請稍後再試</translation>
    </message>
    <message>
        <source>communacation timeout</source>
        <translation>通訊逾時</translation>
    </message>
    <message>
        <source>Sync Q&amp;A</source>
        <translation>同步問答</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Robot Console</source>
        <translation>機器人控制台</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>機器人</translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>功能設定</translation>
    </message>
    <message>
        <source>Interation</source>
        <translation>互動</translation>
    </message>
    <message>
        <source>Users </source>
        <translation>人員 </translation>
    </message>
    <message>
        <source>Map </source>
        <translation>地圖 </translation>
    </message>
    <message>
        <source>Center-control</source>
        <translation>中控</translation>
    </message>
    <message>
        <source>Business cloud platform</source>
        <translation>商戶雲平台</translation>
    </message>
    <message>
        <source>Sync List</source>
        <translation>同步列表</translation>
    </message>
    <message>
        <source>No company</source>
        <translation>未設定企業</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>聯絡我們</translation>
    </message>
    <message>
        <source>服务与条款</source>
        <translation>服務與條款</translation>
    </message>
</context>
<context>
    <name>OfflineBanner</name>
    <message>
        <source>The network is not available, please check your network Settings.</source>
        <translation>網路無法使用，請檢查網路設定。</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>This page is not available yet</source>
        <translation>此頁面暫未開放</translation>
    </message>
    <message>
        <source>It comes with a later version of the console. The other pages work as usual.</source>
        <translation>它將在控制台的後續版本中提供，其他頁面可正常使用。</translation>
    </message>
</context>
<context>
    <name>TolvoMsgBox</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>TolvoWarnBox</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Simplified Chinese</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>泰語</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>韓語</translation>
    </message>
    <message>
        <source>Voice(Female)</source>
        <translation>女聲</translation>
    </message>
    <message>
        <source>Voice(Male)</source>
        <translation>男聲</translation>
    </message>
    <message>
        <source>Voice(Sweet)</source>
        <translation>甜美聲</translation>
    </message>
    <message>
        <source>Local database</source>
        <translation>本機資料庫</translation>
    </message>
    <message>
        <source>The console cannot open its local database: %1</source>
        <translation>控制台無法開啟本機資料庫：%1</translation>
    </message>
    <message>
        <source>Connect to network</source>
        <translation>正在連接網路</translation>
    </message>
    <message>
        <source>Exit the timer edit</source>
        <translation>退出定時編輯</translation>
    </message>
    <message>
        <source>Save the current timer change</source>
        <translation>是否儲存目前定時修改</translation>
    </message>
    <message>
        <source>Center-control</source>
        <translation>中控</translation>
    </message>
    <message>
        <source>Exit from the Center-control?</source>
        <translation>確定退出中控嗎？</translation>
    </message>
    <message>
        <source>Powering off</source>
        <translation>正在關閉</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>機器人</translation>
    </message>
    <message>
        <source>Interation</source>
        <translation>互動</translation>
    </message>
    <message>
        <source>Users </source>
        <translation>人員 </translation>
    </message>
    <message>
        <source>Map </source>
        <translation>地圖 </translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>功能設定</translation>
    </message>
    <message>
        <source>Enter a company name </source>
        <translation>輸入企業名稱 </translation>
    </message>
    <message>
        <source>Edit the company name</source>
        <translation>修改企業名稱</translation>
    </message>
    <message>
        <source>Sync List</source>
        <translation>同步列表</translation>
    </message>
    <message>
        <source>Request communication</source>
        <translation>請求通話</translation>
    </message>
</context>
<context>
    <name>tolvo</name>
    <message>
        <source>get robot status </source>
        <translation>取得機器人狀態 </translation>
    </message>
    <message>
        <source>Get the Bounded robot </source>
        <translation>綁定機器人 </translation>
    </message>
    <message>
        <source>Get the connected robot </source>
        <translation>連接機器人 </translation>
    </message>
    <message>
        <source>disconnect robot </source>
        <translation>斷開機器人 </translation>
    </message>
    <message>
        <source>get video </source>
        <translation>取得影片 </translation>
    </message>
    <message>
        <source>Control video operation </source>
        <translation>影片控制操作 </translation>
    </message>
    <message>
        <source>get dance list </source>
        <translation>取得舞蹈列表 </translation>
    </message>
    <message>
        <source>Start dancing </source>
        <translation>開始跳舞 </translation>
    </message>
    <message>
        <source>Stop dancing </source>
        <translation>停止跳舞 </translation>
    </message>
    <message>
        <source>get music list</source>
        <translation>取得音樂列表</translation>
    </message>
    <message>
        <source>play music</source>
        <translation>播放音樂</translation>
    </message>
    <message>
        <source>Stop playing music </source>
        <translation>停止播放音樂 </translation>
    </message>
    <message>
        <source>Pause </source>
        <translation>暫停 </translation>
    </message>
    <message>
        <source>Restart playing music </source>
        <translation>繼續播放音樂 </translation>
    </message>
    <message>
        <source>get video list </source>
        <translation>取得影片列表 </translation>
    </message>
    <message>
        <source>play video </source>
        <translation>播放影片 </translation>
    </message>
    <message>
        <source>Stop playing video </source>
        <translation>停止播放影片 </translation>
    </message>
    <message>
        <source>Restart playing video</source>
        <translation>繼續播放影片</translation>
    </message>
    <message>
        <source>change volume </source>
        <translation>調整音量 </translation>
    </message>
</context>
</TS>