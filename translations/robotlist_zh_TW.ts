<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="zh_TW">
<context>
    <name>BindRobot</name>
    <message>
        <source>Linking...</source>
        <translation>正在綁定...</translation>
    </message>
    <message>
        <source>Please check the company name or the network condition for the robot</source>
        <translation>請檢查企業名稱或機器人的網路狀況</translation>
    </message>
    <message>
        <source>Please connect to network first</source>
        <translation>請先連接網路</translation>
    </message>
    <message>
        <source>Invalid serial number </source>
        <translation>序號無效</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>綁定機器人</translation>
    </message>
    <message>
        <source>Enter the serial number and the password found on the robot.</source>
        <translation>請輸入機器人上的序號和密碼。</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>PW</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>No more than 30 characters</source>
        <translation>不能超過30個字元</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>ChargeDialog</name>
    <message>
        <source>Remote Charge</source>
        <translation>遠端充電</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ListHandle</name>
    <message>
        <source>Hide the robot list</source>
        <translation>隱藏機器人列表</translation>
    </message>
    <message>
        <source>Show the robot list</source>
        <translation>顯示機器人列表</translation>
    </message>
</context>
<context>
    <name>MotionSettings</name>
    <message>
        <source>Setting robot motion state timeout</source>
        <translation>設定機器人運動狀態逾時</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>操作失敗</translation>
    </message>
    <message>
        <source>Motion settings</source>
        <translation>運動設定</translation>
    </message>
    <message>
        <source>Arm action</source>
        <translation>手臂動作</translation>
    </message>
    <message>
        <source>Enabling arms function</source>
        <translation>正在開啟手臂功能</translation>
    </message>
    <message>
        <source>Disabling arms function</source>
        <translation>正在關閉手臂功能</translation>
    </message>
    <message>
        <source>Closing instruction: robot's head and waist were enabled,&lt;br&gt;arms were disabled, dancing function was forbiddened</source>
        <translation>關閉說明：機器人頭部和腰部可用，&lt;br&gt;手臂不可用，跳舞功能被禁止</translation>
    </message>
    <message>
        <source>Chassis movement</source>
        <translation>底盤運動</translation>
    </message>
    <message>
        <source>Enabling chassis movement</source>
        <translation>正在開啟底盤運動</translation>
    </message>
    <message>
        <source>Disabling chassis movement</source>
        <translation>正在關閉底盤運動</translation>
    </message>
    <message>
        <source>Closing instruction: robot's chassis was disabled,movement&lt;br&gt;navigation and visit functions were disabled</source>
        <translation>關閉說明：機器人底盤不可用，移動、&lt;br&gt;導航和參觀功能不可用</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>PowerOffNotice</name>
    <message>
        <source>Powering off</source>
        <translation>正在關機</translation>
    </message>
    <message>
        <source>The robot has powered off</source>
        <translation>機器人已關機</translation>
    </message>
    <message>
        <source>Power off timed out</source>
        <translation>關機逾時</translation>
    </message>
    <message>
        <source>The robot was unable to power off </source>
        <translation>機器人無法關機</translation>
    </message>
</context>
<context>
    <name>RobotList</name>
    <message>
        <source>Delete robot</source>
        <translation>刪除機器人</translation>
    </message>
    <message>
        <source>The robot is under control. Please exit control first.</source>
        <translation>機器人正在被控制，請先退出控制。</translation>
    </message>
    <message>
        <source>Confirm to deletion of robot %1?</source>
        <translation>確定刪除機器人 %1 嗎？</translation>
    </message>
    <message>
        <source>Delete the robot successfully.</source>
        <translation>刪除機器人成功。</translation>
    </message>
    <message>
        <source>Robots</source>
        <translation>機器人</translation>
    </message>
    <message>
        <source>%1 of %2 online</source>
        <translation>%1/%2 線上</translation>
    </message>
    <message>
        <source>No robot</source>
        <translation>暫無機器人</translation>
    </message>
    <message>
        <source>Link a robot now!</source>
        <translation>立即綁定機器人！</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>綁定機器人</translation>
    </message>
</context>
<context>
    <name>RobotPage</name>
    <message>
        <source>This window is not available in this version of the console yet.</source>
        <translation>目前版本的控制台尚未提供此視窗。</translation>
    </message>
    <message>
        <source>Current location</source>
        <translation>目前位置</translation>
    </message>
</context>
<context>
    <name>RobotPageCtrl</name>
    <message>
        <source>Disconnecting</source>
        <translation>正在中斷連線</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>正在連線</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The robot is occupied </source>
        <translation>機器人已被佔用</translation>
    </message>
    <message>
        <source>Connection parameters error </source>
        <translation>連線參數錯誤</translation>
    </message>
    <message>
        <source>No robot. Please link a robot first</source>
        <translation>沒有機器人，請先綁定機器人</translation>
    </message>
    <message>
        <source>Failed. There was a robot internal error</source>
        <translation>失敗，機器人內部錯誤</translation>
    </message>
    <message>
        <source>Failed. Company name mismatch</source>
        <translation>失敗，企業名稱不相符</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>中斷連線</translation>
    </message>
    <message>
        <source>Disconnection parameters error </source>
        <translation>中斷連線參數錯誤</translation>
    </message>
    <message>
        <source>Remote Charge</source>
        <translation>遠端充電</translation>
    </message>
    <message>
        <source>Charging was cancelled</source>
        <translation>已取消充電</translation>
    </message>
    <message>
        <source>Cancel Charging failed</source>
        <translation>取消充電失敗</translation>
    </message>
    <message>
        <source>Setting language...</source>
        <translation>正在設定語言...</translation>
    </message>
    <message>
        <source>Switching robot language failed</source>
        <translation>切換機器人語言失敗</translation>
    </message>
    <message>
        <source>Motion settings</source>
        <translation>運動設定</translation>
    </message>
    <message>
        <source>Getting robot's motion settings failed</source>
        <translation>取得機器人運動設定失敗</translation>
    </message>
    <message>
        <source>Chassis motion closed&lt;br&gt;this function was forbidden</source>
        <translation>底盤運動已關閉&lt;br&gt;此功能被禁止</translation>
    </message>
    <message>
        <source>getting location...</source>
        <translation>正在取得位置...</translation>
    </message>
    <message>
        <source>Current location</source>
        <translation>目前位置</translation>
    </message>
    <message>
        <source>Robot not linked yet</source>
        <translation>機器人尚未綁定</translation>
    </message>
    <message>
        <source>Failed to lock the robot.</source>
        <translation>鎖定機器人失敗。</translation>
    </message>
    <message>
        <source>Illegal Data</source>
        <translation>非法資料</translation>
    </message>
    <message>
        <source>Confirm charging</source>
        <translation>確認充電</translation>
    </message>
    <message>
        <source>The robot will power off during charging. Do you really want to let the robot go charging?</source>
        <translation>機器人充電時將關機，確定讓機器人去充電嗎？</translation>
    </message>
    <message>
        <source>Searching for the charge dock</source>
        <translation>正在尋找充電座</translation>
    </message>
    <message>
        <source>No charge dock location</source>
        <translation>沒有充電座位置</translation>
    </message>
    <message>
        <source>Unable to find the charge dock </source>
        <translation>找不到充電座</translation>
    </message>
    <message>
        <source>Unable to dock to the charge dock </source>
        <translation>無法對接充電座</translation>
    </message>
    <message>
        <source>Robot is already charging</source>
        <translation>機器人已在充電</translation>
    </message>
    <message>
        <source>Unable to dock to charge pile </source>
        <translation>無法對接充電樁</translation>
    </message>
    <message>
        <source>Getting on the charge dock</source>
        <translation>正在上充電座</translation>
    </message>
    <message>
        <source>Start charging. The robot has powered off automatically </source>
        <translation>開始充電，機器人已自動關機</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>關機</translation>
    </message>
    <message>
        <source>Shut down the robot?</source>
        <translation>確定關閉機器人嗎？</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>遠端控制</translation>
    </message>
    <message>
        <source>Custom Service</source>
        <translation>遠端客服</translation>
    </message>
    <message>
        <source>Oops ,no available camera detected.</source>
        <translation>哎呀，未偵測到可用的攝影機。</translation>
    </message>
    <message>
        <source>Connection timed out </source>
        <translation>連線逾時</translation>
    </message>
    <message>
        <source>Disconnection timed out</source>
        <translation>中斷連線逾時</translation>
    </message>
    <message>
        <source>Getting robot's motion settings timeout</source>
        <translation>取得機器人運動設定逾時</translation>
    </message>
    <message>
        <source>Switching robot language timeout</source>
        <translation>切換機器人語言逾時</translation>
    </message>
    <message>
        <source>Request for robot location timeout.</source>
        <translation>請求機器人位置逾時。</translation>
    </message>
    <message>
        <source>Tolvo the Robot </source>
        <translation>Tolvo 機器人</translation>
    </message>
    <message>
        <source>online</source>
        <translation>線上</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>遠端連線</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>Not available now</source>
        <translation>暫不可用</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Robot Location</source>
        <translation>機器人位置</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Robot language</source>
        <translation>機器人語言</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>發音人</translation>
    </message>
    <message>
        <source>Robot voice</source>
        <translation>機器人發音人</translation>
    </message>
</context>
<context>
    <name>RobotPageDefault</name>
    <message>
        <source>Choose a robot</source>
        <translation>請選擇機器人</translation>
    </message>
    <message>
        <source>Link your first robot</source>
        <translation>綁定第一台機器人</translation>
    </message>
    <message>
        <source>Enter the serial number and the password found on the robot; it then appears in the list.</source>
        <translation>請輸入機器人上的序號和密碼，綁定後它將顯示在列表中。</translation>
    </message>
    <message>
        <source>Select a robot in the list to see its state and take control of it.</source>
        <translation>在列表中選擇一台機器人，查看其狀態並進行控制。</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>綁定機器人</translation>
    </message>
</context>
<context>
    <name>RobotPageOffline</name>
    <message>
        <source>Sorry,please re-link the robot </source>
        <translation>抱歉，請重新綁定機器人</translation>
    </message>
    <message>
        <source>Sorry,the robot has gone offline</source>
        <translation>抱歉，機器人已離線</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>綁定機器人</translation>
    </message>
</context>
<context>
    <name>RobotRules</name>
    <message>
        <source>Please enter the serial number</source>
        <translation>請輸入序號</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>請輸入密碼</translation>
    </message>
    <message>
        <source>Invalid serial number </source>
        <translation>序號無效</translation>
    </message>
    <message>
        <source>The current PC software enterprise number does not match the robot,Please check the enterprise number</source>
        <translation>目前PC軟體的企業號與機器人不相符，請檢查企業號</translation>
    </message>
    <message>
        <source>Unmatched password </source>
        <translation>密碼不相符</translation>
    </message>
    <message>
        <source>Internal robot error </source>
        <translation>機器人內部錯誤</translation>
    </message>
    <message>
        <source>The robot refused the link: %1</source>
        <translation>機器人拒絕綁定：%1</translation>
    </message>
    <message>
        <source>occupied</source>
        <translation>已佔用</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>upgrading</source>
        <translation>升級中</translation>
    </message>
    <message>
        <source>emergency stop</source>
        <translation>急停</translation>
    </message>
    <message>
        <source>E-skin</source>
        <translation>電子皮膚</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>Current: %1%, Used: %2 h %3 min, Estimated: %4 h %5 min</source>
        <translation>目前電量：%1%，已使用：%2小時%3分鐘，預計可用：%4小時%5分鐘</translation>
    </message>
</context>
</TS>
