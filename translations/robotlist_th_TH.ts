<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="th_TH">
<context>
    <name>BindRobot</name>
    <message>
        <source>Linking...</source>
        <translation>กำลังเชื่อมโยง...</translation>
    </message>
    <message>
        <source>Please check the company name or the network condition for the robot</source>
        <translation>โปรดตรวจสอบชื่อบริษัทหรือสภาพเครือข่ายของหุ่นยนต์</translation>
    </message>
    <message>
        <source>Please connect to network first</source>
        <translation>โปรดเชื่อมต่อเครือข่ายก่อน</translation>
    </message>
    <message>
        <source>Invalid serial number </source>
        <translation>หมายเลขซีเรียลไม่ถูกต้อง</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>เชื่อมโยงหุ่นยนต์</translation>
    </message>
    <message>
        <source>Enter the serial number and the password found on the robot.</source>
        <translation>ป้อนหมายเลขซีเรียลและรหัสผ่านที่อยู่บนหุ่นยนต์</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>S/N</translation>
    </message>
    <message>
        <source>PW</source>
        <translation>รหัสผ่าน</translation>
    </message>
    <message>
        <source>No more than 30 characters</source>
        <translation>ไม่เกิน 30 ตัวอักษร</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ยกเลิก</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
</context>
<context>
    <name>ChargeDialog</name>
    <message>
        <source>Remote Charge</source>
        <translation>ชาร์จระยะไกล</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ยกเลิก</translation>
    </message>
</context>
<context>
    <name>ListHandle</name>
    <message>
        <source>Hide the robot list</source>
        <translation>ซ่อนรายการหุ่นยนต์</translation>
    </message>
    <message>
        <source>Show the robot list</source>
        <translation>แสดงรายการหุ่นยนต์</translation>
    </message>
</context>
<context>
    <name>MotionSettings</name>
    <message>
        <source>Setting robot motion state timeout</source>
        <translation>การตั้งค่าสถานะการเคลื่อนไหวของหุ่นยนต์หมดเวลา</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>การดำเนินการล้มเหลว</translation>
    </message>
    <message>
        <source>Motion settings</source>
        <translation>การตั้งค่าการเคลื่อนไหว</translation>
    </message>
    <message>
        <source>Arm action</source>
        <translation>การเคลื่อนไหวแขน</translation>
    </message>
    <message>
        <source>Enabling arms function</source>
        <translation>กำลังเปิดใช้งานแขน</translation>
    </message>
    <message>
        <source>Disabling arms function</source>
        <translation>กำลังปิดใช้งานแขน</translation>
    </message>
    <message>
        <source>Closing instruction: robot's head and waist were enabled,&lt;br&gt;arms were disabled, dancing function was forbiddened</source>
        <translation>คำอธิบายการปิด: ศีรษะและเอวของหุ่นยนต์ยังใช้งานได้&lt;br&gt;แขนถูกปิดใช้งาน และฟังก์ชันเต้นถูกห้าม</translation>
    </message>
    <message>
        <source>Chassis movement</source>
        <translation>การเคลื่อนที่ของฐาน</translation>
    </message>
    <message>
        <source>Enabling chassis movement</source>
        <translation>กำลังเปิดการเคลื่อนที่ของฐาน</translation>
    </message>
    <message>
        <source>Disabling chassis movement</source>
        <translation>กำลังปิดการเคลื่อนที่ของฐาน</translation>
    </message>
    <message>
        <source>Closing instruction: robot's chassis was disabled,movement&lt;br&gt;navigation and visit functions were disabled</source>
        <translation>คำอธิบายการปิด: ฐานของหุ่นยนต์ถูกปิดใช้งาน การเคลื่อนที่&lt;br&gt;การนำทาง และการนำชมถูกปิดใช้งาน</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
</context>
<context>
    <name>PowerOffNotice</name>
    <message>
        <source>Powering off</source>
        <translation>กำลังปิดเครื่อง</translation>
    </message>
    <message>
        <source>The robot has powered off</source>
        <translation>หุ่นยนต์ปิดเครื่องแล้ว</translation>
    </message>
    <message>
        <source>Power off timed out</source>
        <translation>การปิดเครื่องหมดเวลา</translation>
    </message>
    <message>
        <source>The robot was unable to power off </source>
        <translation>หุ่นยนต์ไม่สามารถปิดเครื่องได้</translation>
    </message>
</context>
<context>
    <name>RobotList</name>
    <message>
        <source>Delete robot</source>
        <translation>ลบหุ่นยนต์</translation>
    </message>
    <message>
        <source>The robot is under control. Please exit control first.</source>
        <translation>หุ่นยนต์กำลังถูกควบคุมอยู่ โปรดออกจากการควบคุมก่อน</translation>
    </message>
    <message>
        <source>Confirm to deletion of robot %1?</source>
        <translation>ยืนยันการลบหุ่นยนต์ %1 หรือไม่?</translation>
    </message>
    <message>
        <source>Delete the robot successfully.</source>
        <translation>ลบหุ่นยนต์สำเร็จแล้ว</translation>
    </message>
    <message>
        <source>Robots</source>
        <translation>หุ่นยนต์</translation>
    </message>
    <message>
        <source>%1 of %2 online</source>
        <translation>ออนไลน์ %1 จาก %2</translation>
    </message>
    <message>
        <source>No robot</source>
        <translation>ไม่มีหุ่นยนต์</translation>
    </message>
    <message>
        <source>Link a robot now!</source>
        <translation>เชื่อมโยงหุ่นยนต์เลย!</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>เชื่อมโยงหุ่นยนต์</translation>
    </message>
</context>
<context>
    <name>RobotPage</name>
    <message>
        <source>This window is not available in this version of the console yet.</source>
        <translation>คอนโซลเวอร์ชันนี้ยังไม่มีหน้าต่างนี้</translation>
    </message>
    <message>
        <source>Current location</source>
        <translation>ตำแหน่งปัจจุบัน</translation>
    </message>
</context>
<context>
    <name>RobotPageCtrl</name>
    <message>
        <source>Disconnecting</source>
        <translation>กำลังยกเลิกการเชื่อมต่อ</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>กำลังเชื่อมต่อ</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>แจ้งเตือน</translation>
    </message>
    <message>
        <source>The robot is occupied </source>
        <translation>หุ่นยนต์ถูกใช้งานอยู่</translation>
    </message>
    <message>
        <source>Connection parameters error </source>
        <translation>พารามิเตอร์การเชื่อมต่อผิดพลาด</translation>
    </message>
    <message>
        <source>No robot. Please link a robot first</source>
        <translation>ไม่มีหุ่นยนต์ โปรดเชื่อมโยงหุ่นยนต์ก่อน</translation>
    </message>
    <message>
        <source>Failed. There was a robot internal error</source>
        <translation>ล้มเหลว เกิดข้อผิดพลาดภายในหุ่นยนต์</translation>
    </message>
    <message>
        <source>Failed. Company name mismatch</source>
        <translation>ล้มเหลว ชื่อบริษัทไม่ตรงกัน</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>ยกเลิกการเชื่อมต่อ</translation>
    </message>
    <message>
        <source>Disconnection parameters error </source>
        <translation>พารามิเตอร์การยกเลิกการเชื่อมต่อผิดพลาด</translation>
    </message>
    <message>
        <source>Remote Charge</source>
        <translation>ชาร์จระยะไกล</translation>
    </message>
    <message>
        <source>Charging was cancelled</source>
        <translation>ยกเลิกการชาร์จแล้ว</translation>
    </message>
    <message>
        <source>Cancel Charging failed</source>
        <translation>ยกเลิกการชาร์จไม่สำเร็จ</translation>
    </message>
    <message>
        <source>Setting language...</source>
        <translation>กำลังตั้งค่าภาษา...</translation>
    </message>
    <message>
        <source>Switching robot language failed</source>
        <translation>เปลี่ยนภาษาของหุ่นยนต์ไม่สำเร็จ</translation>
    </message>
    <message>
        <source>Motion settings</source>
        <translation>การตั้งค่าการเคลื่อนไหว</translation>
    </message>
    <message>
        <source>Getting robot's motion settings failed</source>
        <translation>รับการตั้งค่าการเคลื่อนไหวของหุ่นยนต์ไม่สำเร็จ</translation>
    </message>
    <message>
        <source>Chassis motion closed&lt;br&gt;this function was forbidden</source>
        <translation>การเคลื่อนที่ของฐานถูกปิด&lt;br&gt;ฟังก์ชันนี้ถูกห้ามใช้</translation>
    </message>
    <message>
        <source>getting location...</source>
        <translation>กำลังรับตำแหน่ง...</translation>
    </message>
    <message>
        <source>Current location</source>
        <translation>ตำแหน่งปัจจุบัน</translation>
    </message>
    <message>
        <source>Robot not linked yet</source>
        <translation>หุ่นยนต์ยังไม่ได้เชื่อมโยง</translation>
    </message>
    <message>
        <source>Failed to lock the robot.</source>
        <translation>ล็อกหุ่นยนต์ไม่สำเร็จ</translation>
    </message>
    <message>
        <source>Illegal Data</source>
        <translation>ข้อมูลไม่ถูกต้อง</translation>
    </message>
    <message>
        <source>Confirm charging</source>
        <translation>ยืนยันการชาร์จ</translation>
    </message>
    <message>
        <source>The robot will power off during charging. Do you really want to let the robot go charging?</source>
        <translation>หุ่นยนต์จะปิดเครื่องระหว่างการชาร์จ ต้องการให้หุ่นยนต์ไปชาร์จจริงหรือไม่?</translation>
    </message>
    <message>
        <source>Searching for the charge dock</source>
        <translation>กำลังค้นหาแท่นชาร์จ</translation>
    </message>
    <message>
        <source>No charge dock location</source>
        <translation>ไม่มีตำแหน่งแท่นชาร์จ</translation>
    </message>
    <message>
        <source>Unable to find the charge dock </source>
        <translation>ไม่พบแท่นชาร์จ</translation>
    </message>
    <message>
        <source>Unable to dock to the charge dock </source>
        <translation>ไม่สามารถเข้าแท่นชาร์จได้</translation>
    </message>
    <message>
        <source>Robot is already charging</source>
        <translation>หุ่นยนต์กำลังชาร์จอยู่แล้ว</translation>
    </message>
    <message>
        <source>Unable to dock to charge pile </source>
        <translation>ไม่สามารถเชื่อมต่อกับแท่นชาร์จได้</translation>
    </message>
    <message>
        <source>Getting on the charge dock</source>
        <translation>กำลังเข้าแท่นชาร์จ</translation>
    </message>
    <message>
        <source>Start charging. The robot has powered off automatically </source>
        <translation>เริ่มชาร์จแล้ว หุ่นยนต์ปิดเครื่องโดยอัตโนมัติ</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>ปิดเครื่อง</translation>
    </message>
    <message>
        <source>Shut down the robot?</source>
        <translation>ปิดเครื่องหุ่นยนต์หรือไม่?</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>ควบคุมระยะไกล</translation>
    </message>
    <message>
        <source>Custom Service</source>
        <translation>บริการลูกค้า</translation>
    </message>
    <message>
        <source>Oops ,no available camera detected.</source>
        <translation>ขออภัย ไม่พบกล้องที่ใช้งานได้</translation>
    </message>
    <message>
        <source>Connection timed out </source>
        <translation>การเชื่อมต่อหมดเวลา</translation>
    </message>
    <message>
        <source>Disconnection timed out</source>
        <translation>การยกเลิกการเชื่อมต่อหมดเวลา</translation>
    </message>
    <message>
        <source>Getting robot's motion settings timeout</source>
        <translation>รับการตั้งค่าการเคลื่อนไหวของหุ่นยนต์หมดเวลา</translation>
    </message>
    <message>
        <source>Switching robot language timeout</source>
        <translation>การเปลี่ยนภาษาของหุ่นยนต์หมดเวลา</translation>
    </message>
    <message>
        <source>Request for robot location timeout.</source>
        <translation>การขอตำแหน่งของหุ่นยนต์หมดเวลา</translation>
    </message>
    <message>
        <source>Tolvo the Robot </source>
        <translation>หุ่นยนต์ Tolvo</translation>
    </message>
    <message>
        <source>online</source>
        <translation>ออนไลน์</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>รีเฟรช</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>การเชื่อมต่อระยะไกล</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>เชื่อมต่อแล้ว</translation>
    </message>
    <message>
        <source>Not available now</source>
        <translation>ใช้งานไม่ได้ในขณะนี้</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>เชื่อมต่อ</translation>
    </message>
    <message>
        <source>Robot Location</source>
        <translation>ตำแหน่งหุ่นยนต์</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>ระดับเสียง</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>ภาษา</translation>
    </message>
    <message>
        <source>Robot language</source>
        <translation>ภาษาของหุ่นยนต์</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>เสียงพูด</translation>
    </message>
    <message>
        <source>Robot voice</source>
        <translation>เสียงพูดของหุ่นยนต์</translation>
    </message>
</context>
<context>
    <name>RobotPageDefault</name>
    <message>
        <source>Choose a robot</source>
        <translation>เลือกหุ่นยนต์</translation>
    </message>
    <message>
        <source>Link your first robot</source>
        <translation>เชื่อมโยงหุ่นยนต์ตัวแรกของคุณ</translation>
    </message>
    <message>
        <source>Enter the serial number and the password found on the robot; it then appears in the list.</source>
        <translation>ป้อนหมายเลขซีเรียลและรหัสผ่านที่อยู่บนหุ่นยนต์ แล้วหุ่นยนต์จะแสดงในรายการ</translation>
    </message>
    <message>
        <source>Select a robot in the list to see its state and take control of it.</source>
        <translation>เลือกหุ่นยนต์ในรายการเพื่อดูสถานะและควบคุมหุ่นยนต์</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>เชื่อมโยงหุ่นยนต์</translation>
    </message>
</context>
<context>
    <name>RobotPageOffline</name>
    <message>
        <source>Sorry,please re-link the robot </source>
        <translation>ขออภัย โปรดเชื่อมโยงหุ่นยนต์ใหม่</translation>
    </message>
    <message>
        <source>Sorry,the robot has gone offline</source>
        <translation>ขออภัย หุ่นยนต์ออฟไลน์แล้ว</translation>
    </message>
    <message>
        <source>Link a robot</source>
        <translation>เชื่อมโยงหุ่นยนต์</translation>
    </message>
</context>
<context>
    <name>RobotRules</name>
    <message>
        <source>Please enter the serial number</source>
        <translation>โปรดป้อนหมายเลขซีเรียล</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>โปรดป้อนรหัสผ่าน</translation>
    </message>
    <message>
        <source>Invalid serial number </source>
        <translation>หมายเลขซีเรียลไม่ถูกต้อง</translation>
    </message>
    <message>
        <source>The current PC software enterprise number does not match the robot,Please check the enterprise number</source>
        <translation>หมายเลของค์กรของซอฟต์แวร์ PC นี้ไม่ตรงกับหุ่นยนต์ โปรดตรวจสอบหมายเลของค์กร</translation>
    </message>
    <message>
        <source>Unmatched password </source>
        <translation>รหัสผ่านไม่ตรงกัน</translation>
    </message>
    <message>
        <source>Internal robot error </source>
        <translation>ข้อผิดพลาดภายในหุ่นยนต์</translation>
    </message>
    <message>
        <source>The robot refused the link: %1</source>
        <translation>หุ่นยนต์ปฏิเสธการเชื่อมโยง: %1</translation>
    </message>
    <message>
        <source>occupied</source>
        <translation>ถูกใช้งาน</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>กำลังใช้งาน</translation>
    </message>
    <message>
        <source>upgrading</source>
        <translation>กำลังอัปเกรด</translation>
    </message>
    <message>
        <source>emergency stop</source>
        <translation>หยุดฉุกเฉิน</translation>
    </message>
    <message>
        <source>E-skin</source>
        <translation>ผิวหนังอิเล็กทรอนิกส์</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>ออฟไลน์</translation>
    </message>
    <message>
        <source>Current: %1%, Used: %2 h %3 min, Estimated: %4 h %5 min</source>
        <translation>ปัจจุบัน: %1%, ใช้ไปแล้ว: %2 ชม. %3 นาที, คาดว่าเหลือ: %4 ชม. %5 นาที</translation>
    </message>
</context>
</TS>
