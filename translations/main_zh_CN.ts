<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="zh_CN">
<context>
    <name>Dispatcher</name>
    <message>
        <source>Simplified Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Failed to connect to network.</source>
        <translation>网络连接失败。</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>Logged out for unknown reason.(Please check your network.)</source>
        <translation>因未知原因退出登录。（请检查网络。）</translation>
    </message>
    <message>
        <source>User logout</source>
        <translation>用户退出登录</translation>
    </message>
    <message>
        <source>Network problem</source>
        <translation>网络问题</translation>
    </message>
    <message>
        <source>This account has logged in throughh another device</source>
        <translation>此账号已在另一台设备上登录</translation>
    </message>
    <message>
        <source>Signaling Key out of date</source>
        <translation>信令密钥已过期</translation>
    </message>
    <message>
        <source>Repeated exit</source>
        <translation>重复退出</translation>
    </message>
    <message>
        <source>Unknown reason</source>
        <translation>未知原因</translation>
    </message>
    <message>
        <source>Rejected by server</source>
        <translation>被服务器拒绝</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>login failed</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>Message send failed,unknown error</source>
        <translation>消息发送失败，未知错误</translation>
    </message>
    <message>
        <source>Sending message timeout</source>
        <translation>发送消息超时</translation>
    </message>
    <message>
        <source>Please check the enterprice account</source>
        <translation>请检查企业账号</translation>
    </message>
    <message>
        <source>Query channel user numbers timeout</source>
        <translation>查询频道人数超时</translation>
    </message>
    <message>
        <source>Logged out for unknown reason</source>
        <translation>因未知原因退出登录</translation>
    </message>
    <message>
        <source>kicked out by the administrator</source>
        <translation>被管理员踢出</translation>
    </message>
    <message>
        <source>You have not login the enterprise account</source>
        <translation>您尚未登录企业账号</translation>
    </message>
    <message>
        <source>Get kicked out of the channel when you log out</source>
        <translation>退出登录时被踢出频道</translation>
    </message>
    <message>
        <source>Logged out caused by network problem</source>
        <translation>因网络问题退出登录</translation>
    </message>
    <message>
        <source>Call failed</source>
        <translation>呼叫失败</translation>
    </message>
    <message>
        <source>Repeated call</source>
        <translation>重复呼叫</translation>
    </message>
    <message>
        <source>The receiver is offline</source>
        <translation>接收方不在线</translation>
    </message>
    <message>
        <source>Call timeout</source>
        <translation>呼叫超时</translation>
    </message>
    <message>
        <source>Please login</source>
        <translation>请登录</translation>
    </message>
    <message>
        <source>Failed to call parameter</source>
        <translation>调用参数错误</translation>
    </message>
    <message>
        <source>failed to send message
</source>
        <translation>消息发送失败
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
        <translation>机器人已被其他电脑连接</translation>
    </message>
    <message>
        <source>The robot is moving</source>
        <translation>机器人正在移动</translation>
    </message>
    <message>
        <source>The robot is execting welcome scheme</source>
        <translation>机器人正在执行迎宾方案</translation>
    </message>
    <message>
        <source>The robot is dancing</source>
        <translation>机器人正在跳舞</translation>
    </message>
    <message>
        <source>The robot is visiting the area</source>
        <translation>机器人正在巡游</translation>
    </message>
    <message>
        <source>Connection failed: Robot is charging.</source>
        <translation>连接失败：机器人正在充电。</translation>
    </message>
    <message>
        <source>The robot is cruising</source>
        <translation>机器人正在巡航</translation>
    </message>
    <message>
        <source>Robot is upgrading, remote connection is disabled.</source>
        <translation>机器人正在升级，无法远程连接。</translation>
    </message>
    <message>
        <source>The robot is playing music</source>
        <translation>机器人正在播放音乐</translation>
    </message>
    <message>
        <source>The robot is playing video</source>
        <translation>机器人正在播放视频</translation>
    </message>
    <message>
        <source>The robot is locating</source>
        <translation>机器人正在定位</translation>
    </message>
    <message>
        <source>Start-up setting is processing on the robot </source>
        <translation>机器人正在进行开机设置 </translation>
    </message>
    <message>
        <source>The robot is playing ads</source>
        <translation>机器人正在播放广告</translation>
    </message>
    <message>
        <source>Robot is at emergency stop, remote connection is disabled.</source>
        <translation>机器人处于急停状态，无法远程连接。</translation>
    </message>
    <message>
        <source>The robot is in a video chat</source>
        <translation>机器人正在视频通话</translation>
    </message>
    <message>
        <source>The robot is doing self-introduction</source>
        <translation>机器人正在做自我介绍</translation>
    </message>
    <message>
        <source>The robot is chatting</source>
        <translation>机器人正在聊天</translation>
    </message>
    <message>
        <source>Ficial recognition is executing on the robot</source>
        <translation>机器人正在进行人脸识别</translation>
    </message>
    <message>
        <source>The chassis at emergency stop, remote connection is disabled</source>
        <translation>底盘处于急停状态，无法远程连接</translation>
    </message>
    <message>
        <source>Robot status :%1</source>
        <translation>机器人状态：%1</translation>
    </message>
    <message>
        <source>E-skin is displayed on the robot</source>
        <translation>机器人触发了电子皮肤</translation>
    </message>
    <message>
        <source>Triggered electronic skin, unable to perform operation</source>
        <translation>已触发电子皮肤，无法执行操作</translation>
    </message>
    <message>
        <source>Robot is upgrading, quit the remote connection</source>
        <translation>机器人正在升级，已退出远程连接</translation>
    </message>
    <message>
        <source>Robot is at emergency stop, quit the remote connection.</source>
        <translation>机器人处于急停状态，已退出远程连接。</translation>
    </message>
    <message>
        <source>The robot has touched an obstacle, please confirm the environment safety of the robot side then continue the operation</source>
        <translation>机器人碰到了障碍物，请确认机器人周围环境安全后再继续操作</translation>
    </message>
    <message>
        <source>The robot is carrying out the laid-off route and will not support the connection.</source>
        <translation>机器人正在执行既定路线，不支持连接。</translation>
    </message>
    <message>
        <source>The chassis at emergency stop, quit the remote connection</source>
        <translation>底盘处于急停状态，已退出远程连接</translation>
    </message>
    <message>
        <source>Getting local Q&amp;A</source>
        <translation>获取本地问答</translation>
    </message>
    <message>
        <source>Unable to connect the robot</source>
        <translation>无法连接机器人</translation>
    </message>
    <message>
        <source>Failed to get Q&amp;A data</source>
        <translation>获取问答数据失败</translation>
    </message>
    <message>
        <source>There is no Q&amp;A on this robot</source>
        <translation>此机器人上没有问答</translation>
    </message>
    <message>
        <source>The robot is synchronizing data, please try again later</source>
        <translation>机器人正在同步数据，请稍后再试</translation>
    </message>
    <message>
        <source>The robot is uploading data, please try again later</source>
        <translation>机器人正在上传数据，请稍后再试</translation>
    </message>
    <message>
        <source>communacation timeout</source>
        <translation>通信超时</translation>
    </message>
    <message>
        <source>Sync Q&amp;A</source>
        <translation>同步问答</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Robot Console</source>
        <translation>机器人控制台</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>功能设置</translation>
    </message>
    <message>
        <source>Interation</source>
        <translation>交互</translation>
    </message>
    <message>
        <source>Users </source>
        <translation>人员 </translation>
    </message>
    <message>
        <source>Map </source>
        <translation>地图 </translation>
    </message>
    <message>
        <source>Center-control</source>
        <translation>中控</translation>
    </message>
    <message>
        <source>Business cloud platform</source>
        <translation>商户云平台</translation>
    </message>
    <message>
        <source>Sync List</source>
        <translation>同步列表</translation>
    </message>
    <message>
        <source>No company</source>
        <translation>未设置企业</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>联系我们</translation>
    </message>
    <message>
        <source>服务与条款</source>
        <translation>服务与条款</translation>
    </message>
</context>
<context>
    <name>OfflineBanner</name>
    <message>
        <source>The network is not available, please check your network Settings.</source>
        <translation>网络不可用，请检查网络设置。</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>This page is not available yet</source>
        <translation>此页面暂未开放</translation>
    </message>
    <message>
        <source>It comes with a later version of the console. The other pages work as usual.</source>
        <translation>它将在控制台的后续版本中提供，其他页面可正常使用。</translation>
    </message>
</context>
<context>
    <name>TolvoMsgBox</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>TolvoWarnBox</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>简体中文</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>繁体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>泰语</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>韩语</translation>
    </message>
    <message>
        <source>Voice(Female)</source>
        <translation>女声</translation>
    </message>
    <message>
        <source>Voice(Male)</source>
        <translation>男声</translation>
    </message>
    <message>
        <source>Voice(Sweet)</source>
        <translation>甜美声</translation>
    </message>
    <message>
        <source>Local database</source>
        <translation>本地数据库</translation>
    </message>
    <message>
        <source>The console cannot open its local database: %1</source>
        <translation>控制台无法打开本地数据库：%1</translation>
    </message>
    <message>
        <source>Connect to network</source>
        <translation>正在连接网络</translation>
    </message>
    <message>
        <source>Exit the timer edit</source>
        <translation>退出定时编辑</translation>
    </message>
    <message>
        <source>Save the current timer change</source>
        <translation>是否保存当前定时修改</translation>
    </message>
    <message>
        <source>Center-control</source>
        <translation>中控</translation>
    </message>
    <message>
        <source>Exit from the Center-control?</source>
        <translation>确定退出中控吗？</translation>
    </message>
    <message>
        <source>Powering off</source>
        <translation>正在关闭</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>Interation</source>
        <translation>交互</translation>
    </message>
    <message>
        <source>Users </source>
        <translation>人员 </translation>
    </message>
    <message>
        <source>Map </source>
        <translation>地图 </translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>功能设置</translation>
    </message>
    <message>
        <source>Enter a company name </source>
        <translation>输入企业名称 </translation>
    </message>
    <message>
        <source>Edit the company name</source>
        <translation>修改企业名称</translation>
    </message>
    <message>
        <source>Sync List</source>
        <translation>同步列表</translation>
    </message>
    <message>
        <source>Request communication</source>
        <translation>请求通话</translation>
    </message>
</context>
<context>
    <name>tolvo</name>
    <message>
        <source>get robot status </source>
        <translation>获取机器人状态 </translation>
    </message>
    <message>
        <source>Get the Bounded robot </source>
        <translation>绑定机器人 </translation>
    </message>
    <message>
        <source>Get the connected robot </source>
        <translation>连接机器人 </translation>
    </message>
    <message>
        <source>disconnect robot </source>
        <translation>断开机器人 </translation>
    </message>
    <message>
        <source>get video </source>
        <translation>获取视频 </translation>
    </message>
    <message>
        <source>Control video operation </source>
        <translation>视频控制操作 </translation>
    </message>
    <message>
        <source>get dance list </source>
        <translation>获取舞蹈列表 </translation>
    </message>
    <message>
        <source>Start dancing </source>
        <translation>开始跳舞 </translation>
    </message>
    <message>
        <source>Stop dancing </source>
        <translation>停止跳舞 </translation>
    </message>
    <message>
        <source>get music list</source>
        <translation>获取音乐列表</translation>
    </message>
    <message>
        <source>play music</source>
        <translation>播放音乐</translation>
    </message>
    <message>
        <source>Stop playing music </source>
        <translation>停止播放音乐 </translation>
    </message>
    <message>
        <source>Pause </source>
        <translation>暂停 </translation>
    </message>
    <message>
        <source>Restart playing music </source>
        <translation>继续播放音乐 </translation>
    </message>
    <message>
        <source>get video list </source>
        <translation>获取视频列表 </translation>
    </message>
    <message>
        <source>play video </source>
        <translation>播放视频 </translation>
    </message>
    <message>
        <source>Stop playing video </source>
        <translation>停止播放视频 </translation>
    </message>
    <message>
        <source>Restart playing video</source>
        <translation>继续播放视频</translation>
    </message>
    <message>
        <source>change volume </source>
        <translation>调节音量 </translation>
    </message>
</context>
</TS>