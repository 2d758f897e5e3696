<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="zh_CN">
<context>
    <name>BindRobot</name>
    <message>
        <source>Linking...</source>
        <translation>正在绑定...</translation>
    </message>
    <message>
        <source>Please check the company name or the network condition for the robot</source>
        <translation>请检查企业名称或机器人的网络状况</translation>
    </message>
    <message>
        <source>Please connect to network first</source>
        <translation>请先连接网络</translation>
    </message>
    <message>
        <source>Invalid serial number </source>
        <translation>序列号无效</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>绑定机器人</translation>
    </message>
    <message>
        <source>Enter the serial number and the password found on the robot.</source>
        <translation>请输入机器人上的序列号和密码。</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>PW</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>No more than 30 characters</source>
        <translation>不能超过30个字符</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ChargeDialog</name>
    <message>
        <source>Remote Charge</source>
        <translation>远程充电</translation>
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
        <translation>隐藏机器人列表</translation>
    </message>
    <message>
        <source>Show the robot list</source>
        <translation>显示机器人列表</translation>
    </message>
</context>
<context>
    <name>MotionSettings</name>
    <message>
        <source>Setting robot motion state timeout</source>
        <translation>设置机器人运动状态超时</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <source>Motion settings</source>
        <translation>运动设置</translation>
    </message>
    <message>
        <source>Arm action</source>
        <translation>手臂动作</translation>
    </message>
    <message>
        <source>Enabling arms function</source>
        <translation>正在开启手臂功能</translation>
    </message>
    <message>
        <source>Disabling arms function</source>
        <translation>正在关闭手臂功能</translation>
    </message>
    <message>
        <source>Closing instruction: robot's head and waist were enabled,&lt;br&gt;arms were disabled, dancing function was forbiddened</source>
        <translation>关闭说明：机器人头部和腰部可用，&lt;br&gt;手臂不可用，跳舞功能被禁止</translation>
    </message>
    <message>
        <source>Chassis movement</source>
        <translation>底盘运动</translation>
    </message>
    <message>
        <source>Enabling chassis movement</source>
        <translation>正在开启底盘运动</translation>
    </message>
    <message>
        <source>Disabling chassis movement</source>
        <translation>正在关闭底盘运动</translation>
    </message>
    <message>
        <source>Closing instruction: robot's chassis was disabled,movement&lt;br&gt;navigation and visit functions were disabled</source>
        <translation>关闭说明：机器人底盘不可用，移动、&lt;br&gt;导航和参观功能不可用</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>PowerOffNotice</name>
    <message>
        <source>Powering off</source>
        <translation>正在关机</translation>
    </message>
    <message>
        <source>The robot has powered off</source>
        <translation>机器人已关机</translation>
    </message>
    <message>
        <source>Power off timed out</source>
        <translation>关机超时</translation>
    </message>
    <message>
        <source>The robot was unable to power off </source>
        <translation>机器人无法关机</translation>
    </message>
</context>
<context>
    <name>RobotList</name>
    <message>
        <source>Delete robot</source>
        <translation>删除机器人</translation>
    </message>
    <message>
        <source>The robot is under control. Please exit control first.</source>
        <translation>机器人正在被控制，请先退出控制。</translation>
    </message>
    <message>
        <source>Confirm to deletion of robot %1?</source>
        <translation>确定删除机器人 %1 吗？</translation>
    </message>
    <message>
        <source>Delete the robot successfully.</source>
        <translation>删除机器人成功。</translation>
    </message>
    <message>
        <source>Robots</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>%1 of %2 online</source>
        <translation>%1/%2 在线</translation>
    </message>
    <message>
        <source>No robot</source>
        <translation>暂无机器人</translation>
    </message>
    <message>
        <source>Link a robot now!</source>
        <translation>立即绑定机器人！</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>绑定机器人</translation>
    </message>
</context>
<context>
    <name>RobotPage</name>
    <message>
        <source>This window is not available in this version of the console yet.</source>
        <translation>当前版本的控制台尚未提供此窗口。</translation>
    </message>
    <message>
        <source>Current location</source>
        <translation>当前位置</translation>
    </message>
</context>
<context>
    <name>RobotPageCtrl</name>
    <message>
        <source>Disconnecting</source>
        <translation>正在断开连接</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>正在连接</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The robot is occupied </source>
        <translation>机器人已被占用</translation>
    </message>
    <message>
        <source>Connection parameters error </source>
        <translation>连接参数错误</translation>
    </message>
    <message>
        <source>No robot. Please link a robot first</source>
        <translation>没有机器人，请先绑定机器人</translation>
    </message>
    <message>
        <source>Failed. There was a robot internal error</source>
        <translation>失败，机器人内部错误</translation>
    </message>
    <message>
        <source>Failed. Company name mismatch</source>
        <translation>失败，企业名称不匹配</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Disconnection parameters error </source>
        <translation>断开连接参数错误</translation>
    </message>
    <message>
        <source>Remote Charge</source>
        <translation>远程充电</translation>
    </message>
    <message>
        <source>Charging was cancelled</source>
        <translation>已取消充电</translation>
    </message>
    <message>
        <source>Cancel Charging failed</source>
        <translation>取消充电失败</translation>
    </message>
    <message>
        <source>Setting language...</source>
        <translation>正在设置语言...</translation>
    </message>
    <message>
        <source>Switching robot language failed</source>
        <translation>切换机器人语言失败</translation>
    </message>
    <message>
        <source>Motion settings</source>
        <translation>运动设置</translation>
    </message>
    <message>
        <source>Getting robot's motion settings failed</source>
        <translation>获取机器人运动设置失败</translation>
    </message>
    <message>
        <source>Chassis motion closed&lt;br&gt;this function was forbidden</source>
        <translation>底盘运动已关闭&lt;br&gt;此功能被禁止</translation>
    </message>
    <message>
        <source>getting location...</source>
        <translation>正在获取位置...</translation>
    </message>
    <message>
        <source>Current location</source>
        <translation>当前位置</translation>
    </message>
    <message>
        <source>Robot not linked yet</source>
        <translation>机器人尚未绑定</translation>
    </message>
    <message>
        <source>Failed to lock the robot.</source>
        <translation>锁定机器人失败。</translation>
    </message>
    <message>
        <source>Illegal Data</source>
        <translation>非法数据</translation>
    </message>
    <message>
        <source>Confirm charging</source>
        <translation>确认充电</translation>
    </message>
    <message>
        <source>The robot will power off during charging. Do you really want to let the robot go charging?</source>
        <translation>机器人充电时将关机，确定让机器人去充电吗？</translation>
    </message>
    <message>
        <source>Searching for the charge dock</source>
        <translation>正在寻找充电桩</translation>
    </message>
    <message>
        <source>No charge dock location</source>
        <translation>没有充电桩位置</translation>
    </message>
    <message>
        <source>Unable to find the charge dock </source>
        <translation>找不到充电桩</translation>
    </message>
    <message>
        <source>Unable to dock to the charge dock </source>
        <translation>无法对接充电桩</translation>
    </message>
    <message>
        <source>Robot is already charging</source>
        <translation>机器人已在充电</translation>
    </message>
    <message>
        <source>Unable to dock to charge pile </source>
        <translation>无法对接充电桩</translation>
    </message>
    <message>
        <source>Getting on the charge dock</source>
        <translation>正在上充电桩</translation>
    </message>
    <message>
        <source>Start charging. The robot has powered off automatically </source>
        <translation>开始充电，机器人已自动关机</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>关机</translation>
    </message>
    <message>
        <source>Shut down the robot?</source>
        <translation>确定关闭机器人吗？</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>远程控制</translation>
    </message>
    <message>
        <source>Custom Service</source>
        <translation>远程客服</translation>
    </message>
    <message>
        <source>Oops ,no available camera detected.</source>
        <translation>哎呀，未检测到可用的摄像头。</translation>
    </message>
    <message>
        <source>Connection timed out </source>
        <translation>连接超时</translation>
    </message>
    <message>
        <source>Disconnection timed out</source>
        <translation>断开连接超时</translation>
    </message>
    <message>
        <source>Getting robot's motion settings timeout</source>
        <translation>获取机器人运动设置超时</translation>
    </message>
    <message>
        <source>Switching robot language timeout</source>
        <translation>切换机器人语言超时</translation>
    </message>
    <message>
        <source>Request for robot location timeout.</source>
        <translation>请求机器人位置超时。</translation>
    </message>
    <message>
        <source>Tolvo the Robot </source>
        <translation>Tolvo 机器人</translation>
    </message>
    <message>
        <source>online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>远程连接</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Not available now</source>
        <translation>暂不可用</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Robot Location</source>
        <translation>机器人位置</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Robot language</source>
        <translation>机器人语言</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>发音人</translation>
    </message>
    <message>
        <source>Robot voice</source>
        <translation>机器人发音人</translation>
    </message>
</context>
<context>
    <name>RobotPageDefault</name>
    <message>
        <source>Choose a robot</source>
        <translation>请选择机器人</translation>
    </message>
    <message>
        <source>Link your first robot</source>
        <translation>绑定第一台机器人</translation>
    </message>
    <message>
        <source>Enter the serial number and the password found on the robot; it then appears in the list.</source>
        <translation>请输入机器人上的序列号和密码，绑定后它将显示在列表中。</translation>
    </message>
    <message>
        <source>Select a robot in the list to see its state and take control of it.</source>
        <translation>在列表中选择一台机器人，查看其状态并进行控制。</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>绑定机器人</translation>
    </message>
</context>
<context>
    <name>RobotPageOffline</name>
    <message>
        <source>Sorry,please re-link the robot </source>
        <translation>抱歉，请重新绑定机器人</translation>
    </message>
    <message>
        <source>Sorry,the robot has gone offline</source>
        <translation>抱歉，机器人已离线</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>绑定机器人</translation>
    </message>
</context>
<context>
    <name>RobotRules</name>
    <message>
        <source>Please enter the serial number</source>
        <translation>请输入序列号</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Invalid serial number </source>
        <translation>序列号无效</translation>
    </message>
    <message>
        <source>The current PC software enterprise number does not match the robot,Please check the enterprise number</source>
        <translation>当前PC软件的企业号与机器人不匹配，请检查企业号</translation>
    </message>
    <message>
        <source>Unmatched password </source>
        <translation>密码不匹配</translation>
    </message>
    <message>
        <source>Internal robot error </source>
        <translation>机器人内部错误</translation>
    </message>
    <message>
        <source>The robot refused the link: %1</source>
        <translation>机器人拒绝绑定：%1</translation>
    </message>
    <message>
        <source>occupied</source>
        <translation>已占用</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>upgrading</source>
        <translation>升级中</translation>
    </message>
    <message>
        <source>emergency stop</source>
        <translation>急停</translation>
    </message>
    <message>
        <source>E-skin</source>
        <translation>电子皮肤</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Current: %1%, Used: %2 h %3 min, Estimated: %4 h %5 min</source>
        <translation>当前电量：%1%，已使用：%2小时%3分钟，预计可用：%4小时%5分钟</translation>
    </message>
</context>
</TS>
