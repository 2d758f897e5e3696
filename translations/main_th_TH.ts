<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="th_TH">
<context>
    <name>Dispatcher</name>
    <message>
        <source>Simplified Chinese</source>
        <translation>จีนตัวย่อ</translation>
    </message>
    <message>
        <source>English</source>
        <translation>อังกฤษ</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>เชื่อมต่อ</translation>
    </message>
    <message>
        <source>Failed to connect to network.</source>
        <translation>เชื่อมต่อเครือข่ายไม่สำเร็จ</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>เครือข่ายผิดพลาด</translation>
    </message>
    <message>
        <source>Logged out for unknown reason.(Please check your network.)</source>
        <translation>ออกจากระบบโดยไม่ทราบสาเหตุ (โปรดตรวจสอบเครือข่าย)</translation>
    </message>
    <message>
        <source>User logout</source>
        <translation>ผู้ใช้ออกจากระบบ</translation>
    </message>
    <message>
        <source>Network problem</source>
        <translation>ปัญหาเครือข่าย</translation>
    </message>
    <message>
        <source>This account has logged in throughh another device</source>
        <translation>บัญชีนี้เข้าสู่ระบบจากอุปกรณ์อื่นแล้ว</translation>
    </message>
    <message>
        <source>Signaling Key out of date</source>
        <translation>คีย์สัญญาณหมดอายุ</translation>
    </message>
    <message>
        <source>Repeated exit</source>
        <translation>ออกจากระบบซ้ำ</translation>
    </message>
    <message>
        <source>Unknown reason</source>
        <translation>ไม่ทราบสาเหตุ</translation>
    </message>
    <message>
        <source>Rejected by server</source>
        <translation>เซิร์ฟเวอร์ปฏิเสธ</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>ยกเลิกแล้ว</translation>
    </message>
    <message>
        <source>login failed</source>
        <translation>เข้าสู่ระบบไม่สำเร็จ</translation>
    </message>
    <message>
        <source>Message send failed,unknown error</source>
        <translation>ส่งข้อความไม่สำเร็จ ข้อผิดพลาดที่ไม่ทราบสาเหตุ</translation>
    </message>
    <message>
        <source>Sending message timeout</source>
        <translation>ส่งข้อความหมดเวลา</translation>
    </message>
    <message>
        <source>Please check the enterprice account</source>
        <translation>โปรดตรวจสอบบัญชีองค์กร</translation>
    </message>
    <message>
        <source>Query channel user numbers timeout</source>
        <translation>สอบถามจำนวนผู้ใช้ในช่องหมดเวลา</translation>
    </message>
    <message>
        <source>Logged out for unknown reason</source>
        <translation>ออกจากระบบโดยไม่ทราบสาเหตุ</translation>
    </message>
    <message>
        <source>kicked out by the administrator</source>
        <translation>ถูกผู้ดูแลระบบนำออก</translation>
    </message>
    <message>
        <source>You have not login the enterprise account</source>
        <translation>คุณยังไม่ได้เข้าสู่ระบบบัญชีองค์กร</translation>
    </message>
    <message>
        <source>Get kicked out of the channel when you log out</source>
        <translation>ถูกนำออกจากช่องเมื่อออกจากระบบ</translation>
    </message>
    <message>
        <source>Logged out caused by network problem</source>
        <translation>ออกจากระบบเนื่องจากปัญหาเครือข่าย</translation>
    </message>
    <message>
        <source>Call failed</source>
        <translation>การโทรล้มเหลว</translation>
    </message>
    <message>
        <source>Repeated call</source>
        <translation>โทรซ้ำ</translation>
    </message>
    <message>
        <source>The receiver is offline</source>
        <translation>ผู้รับออฟไลน์</translation>
    </message>
    <message>
        <source>Call timeout</source>
        <translation>การโทรหมดเวลา</translation>
    </message>
    <message>
        <source>Please login</source>
        <translation>โปรดเข้าสู่ระบบ</translation>
    </message>
    <message>
        <source>Failed to call parameter</source>
        <translation>พารามิเตอร์การเรียกไม่ถูกต้อง</translation>
    </message>
    <message>
        <source>failed to send message
</source>
        <translation>ส่งข้อความไม่สำเร็จ
</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>สาเหตุ: </translation>
    </message>
    <message>
        <source>Reason:unknown</source>
        <translation>สาเหตุ: ไม่ทราบ</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>แจ้งเตือน</translation>
    </message>
    <message>
        <source>The robot is connected by another PC</source>
        <translation>หุ่นยนต์เชื่อมต่อกับคอมพิวเตอร์เครื่องอื่นอยู่</translation>
    </message>
    <message>
        <source>The robot is moving</source>
        <translation>หุ่นยนต์กำลังเคลื่อนที่</translation>
    </message>
    <message>
        <source>The robot is execting welcome scheme</source>
        <translation>หุ่นยนต์กำลังทำงานตามแผนต้อนรับ</translation>
    </message>
    <message>
        <source>The robot is dancing</source>
        <translation>หุ่นยนต์กำลังเต้น</translation>
    </message>
    <message>
        <source>The robot is visiting the area</source>
        <translation>หุ่นยนต์กำลังเยี่ยมชมพื้นที่</translation>
    </message>
    <message>
        <source>Connection failed: Robot is charging.</source>
        <translation>เชื่อมต่อไม่สำเร็จ: หุ่นยนต์กำลังชาร์จ</translation>
    </message>
    <message>
        <source>The robot is cruising</source>
        <translation>หุ่นยนต์กำลังลาดตระเวน</translation>
    </message>
    <message>
        <source>Robot is upgrading, remote connection is disabled.</source>
        <translation>หุ่นยนต์กำลังอัปเกรด ไม่สามารถเชื่อมต่อระยะไกลได้</translation>
    </message>
    <message>
        <source>The robot is playing music</source>
        <translation>หุ่นยนต์กำลังเล่นเพลง</translation>
    </message>
    <message>
        <source>The robot is playing video</source>
        <translation>หุ่นยนต์กำลังเล่นวิดีโอ</translation>
    </message>
    <message>
        <source>The robot is locating</source>
        <translation>หุ่นยนต์กำลังระบุตำแหน่ง</translation>
    </message>
    <message>
        <source>Start-up setting is processing on the robot </source>
        <translation>หุ่นยนต์กำลังตั้งค่าเริ่มต้น </translation>
    </message>
    <message>
        <source>The robot is playing ads</source>
        <translation>หุ่นยนต์กำลังเล่นโฆษณา</translation>
    </message>
    <message>
        <source>Robot is at emergency stop, remote connection is disabled.</source>
        <translation>หุ่นยนต์หยุดฉุกเฉินอยู่ ไม่สามารถเชื่อมต่อระยะไกลได้</translation>
    </message>
    <message>
        <source>The robot is in a video chat</source>
        <translation>หุ่นยนต์กำลังสนทนาทางวิดีโอ</translation>
    </message>
    <message>
        <source>The robot is doing self-introduction</source>
        <translation>หุ่นยนต์กำลังแนะนำตัว</translation>
    </message>
    <message>
        <source>The robot is chatting</source>
        <translation>หุ่นยนต์กำลังสนทนา</translation>
    </message>
    <message>
        <source>Ficial recognition is executing on the robot</source>
        <translation>หุ่นยนต์กำลังจดจำใบหน้า</translation>
    </message>
    <message>
        <source>The chassis at emergency stop, remote connection is disabled</source>
        <translation>ฐานล้อหยุดฉุกเฉินอยู่ ไม่สามารถเชื่อมต่อระยะไกลได้</translation>
    </message>
    <message>
        <source>Robot status :%1</source>
        <translation>สถานะหุ่นยนต์: %1</translation>
    </message>
    <message>
        <source>E-skin is displayed on the robot</source>
        <translation>หุ่นยนต์แสดงผิวอิเล็กทรอนิกส์ที่ถูกสัมผัส</translation>
    </message>
    <message>
        <source>Triggered electronic skin, unable to perform operation</source>
        <translation>ผิวอิเล็กทรอนิกส์ถูกสัมผัส ไม่สามารถดำเนินการได้</translation>
    </message>
    <message>
        <source>Robot is upgrading, quit the remote connection</source>
        <translation>หุ่นยนต์กำลังอัปเกรด ออกจากการเชื่อมต่อระยะไกลแล้ว</translation>
    </message>
    <message>
        <source>Robot is at emergency stop, quit the remote connection.</source>
        <translation>หุ่นยนต์หยุดฉุกเฉิน ออกจากการเชื่อมต่อระยะไกลแล้ว</translation>
    </message>
    <message>
        <source>The robot has touched an obstacle, please confirm the environment safety of the robot side then continue the operation</source>
        <translation>หุ่นยนต์ชนสิ่งกีดขวาง โปรดตรวจสอบความปลอดภัยรอบหุ่นยนต์ก่อนดำเนินการต่อ</translation>
    </message>
    <message>
        <source>The robot is carrying out the laid-off route and will not support the connection.</source>
        <translation>หุ่นยนต์กำลังเดินตามเส้นทางที่กำหนด จึงไม่รองรับการเชื่อมต่อ</translation>
    </message>
    <message>
        <source>The chassis at emergency stop, quit the remote connection</source>
        <translation>ฐานล้อหยุดฉุกเฉิน ออกจากการเชื่อมต่อระยะไกลแล้ว</translation>
    </message>
    <message>
        <source>Getting local Q&amp;A</source>
        <translation>กำลังดึงถาม-ตอบในเครื่อง</translation>
    </message>
    <message>
        <source>Unable to connect the robot</source>
        <translation>ไม่สามารถเชื่อมต่อหุ่นยนต์ได้</translation>
    </message>
    <message>
        <source>Failed to get Q&amp;A data</source>
        <translation>ดึงข้อมูลถาม-ตอบไม่สำเร็จ</translation>
    </message>
    <message>
        <source>There is no Q&amp;A on this robot</source>
        <translation>หุ่นยนต์นี้ไม่มีถาม-ตอบ</translation>
    </message>
    <message>
        <source>The robot is synchronizing data, please try again later</source>
        <translation>หุ่นยนต์กำลังซิงค์ข้อมูล โปรดลองอีกครั้งภายหลัง</translation>
    </message>
    <message>
        <source>The robot is uploading data, please try again later</source>
        <translation>หุ่นยนต์กำลังอัปโหลดข้อมูล โปรดลองอีกครั้งภายหลัง</translation>
    </message>
    <message>
        <source>communacation timeout</source>
        <translation>การสื่อสารหมดเวลา</translation>
    </message>
    <message>
        <source>Sync Q&amp;A</source>
        <translation>ซิงค์ถาม-ตอบ</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Robot Console</source>
        <translation>คอนโซลหุ่นยนต์</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>หุ่นยนต์</translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>ตั้งค่าฟังก์ชัน</translation>
    </message>
    <message>
        <source>Interation</source>
        <translation>การโต้ตอบ</translation>
    </message>
    <message>
        <source>Users </source>
        <translation>ผู้ใช้ </translation>
    </message>
    <message>
        <source>Map </source>
        <translation>แผนที่ </translation>
    </message>
    <message>
        <source>Center-control</source>
        <translation>ควบคุมส่วนกลาง</translation>
    </message>
    <message>
        <source>Business cloud platform</source>
        <translation>แพลตฟอร์มคลาวด์ธุรกิจ</translation>
    </message>
    <message>
        <source>Sync List</source>
        <translation>รายการซิงค์</translation>
    </message>
    <message>
        <source>No company</source>
        <translation>ยังไม่มีบริษัท</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>การตั้งค่า</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ช่วยเหลือ</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>ติดต่อเรา</translation>
    </message>
    <message>
        <source>服务与条款</source>
        <translation>บริการและข้อกำหนด</translation>
    </message>
</context>
<context>
    <name>OfflineBanner</name>
    <message>
        <source>The network is not available, please check your network Settings.</source>
        <translation>เครือข่ายไม่พร้อมใช้งาน โปรดตรวจสอบการตั้งค่าเครือข่าย</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>This page is not available yet</source>
        <translation>หน้านี้ยังไม่พร้อมใช้งาน</translation>
    </message>
    <message>
        <source>It comes with a later version of the console. The other pages work as usual.</source>
        <translation>หน้านี้จะมาในคอนโซลเวอร์ชันถัดไป หน้าอื่นใช้งานได้ตามปกติ</translation>
    </message>
</context>
<context>
    <name>TolvoMsgBox</name>
    <message>
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
</context>
<context>
    <name>TolvoWarnBox</name>
    <message>
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ยกเลิก</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Simplified Chinese</source>
        <translation>จีนตัวย่อ</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>จีนตัวเต็ม</translation>
    </message>
    <message>
        <source>English</source>
        <translation>อังกฤษ</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>ไทย</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>เกาหลี</translation>
    </message>
    <message>
        <source>Voice(Female)</source>
        <translation>เสียง (หญิง)</translation>
    </message>
    <message>
        <source>Voice(Male)</source>
        <translation>เสียง (ชาย)</translation>
    </message>
    <message>
        <source>Voice(Sweet)</source>
        <translation>เสียง (หวาน)</translation>
    </message>
    <message>
        <source>Local database</source>
        <translation>ฐานข้อมูลในเครื่อง</translation>
    </message>
    <message>
        <source>The console cannot open its local database: %1</source>
        <translation>คอนโซลไม่สามารถเปิดฐานข้อมูลในเครื่องได้: %1</translation>
    </message>
    <message>
        <source>Connect to network</source>
        <translation>กำลังเชื่อมต่อเครือข่าย</translation>
    </message>
    <message>
        <source>Exit the timer edit</source>
        <translation>ออกจากการแก้ไขตัวตั้งเวลา</translation>
    </message>
    <message>
        <source>Save the current timer change</source>
        <translation>บันทึกการเปลี่ยนแปลงตัวตั้งเวลาปัจจุบันหรือไม่</translation>
    </message>
    <message>
        <source>Center-control</source>
        <translation>ควบคุมส่วนกลาง</translation>
    </message>
    <message>
        <source>Exit from the Center-control?</source>
        <translation>ออกจากการควบคุมส่วนกลางหรือไม่</translation>
    </message>
    <message>
        <source>Powering off</source>
        <translation>กำลังปิด</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>หุ่นยนต์</translation>
    </message>
    <message>
        <source>Interation</source>
        <translation>การโต้ตอบ</translation>
    </message>
    <message>
        <source>Users </source>
        <translation>ผู้ใช้ </translation>
    </message>
    <message>
        <source>Map </source>
        <translation>แผนที่ </translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation>ตั้งค่าฟังก์ชัน</translation>
    </message>
    <message>
        <source>Enter a company name </source>
        <translation>ป้อนชื่อบริษัท </translation>
    </message>
    <message>
        <source>Edit the company name</source>
        <translation>แก้ไขชื่อบริษัท</translation>
    </message>
    <message>
        <source>Sync List</source>
        <translation>รายการซิงค์</translation>
    </message>
    <message>
        <source>Request communication</source>
        <translation>ขอการสื่อสาร</translation>
    </message>
</context>
<context>
    <name>tolvo</name>
    <message>
        <source>get robot status </source>
        <translation>ดึงสถานะหุ่นยนต์ </translation>
    </message>
    <message>
        <source>Get the Bounded robot </source>
        <translation>ผูกหุ่นยนต์ </translation>
    </message>
    <message>
        <source>Get the connected robot </source>
        <translation>เชื่อมต่อหุ่นยนต์ </translation>
    </message>
    <message>
        <source>disconnect robot </source>
        <translation>ตัดการเชื่อมต่อหุ่นยนต์ </translation>
    </message>
    <message>
        <source>get video </source>
        <translation>ดึงวิดีโอ </translation>
    </message>
    <message>
        <source>Control video operation </source>
        <translation>ควบคุมวิดีโอ </translation>
    </message>
    <message>
        <source>get dance list </source>
        <translation>ดึงรายการท่าเต้น </translation>
    </message>
    <message>
        <source>Start dancing </source>
        <translation>เริ่มเต้น </translation>
    </message>
    <message>
        <source>Stop dancing </source>
        <translation>หยุดเต้น </translation>
    </message>
    <message>
        <source>get music list</source>
        <translation>ดึงรายการเพลง </translation>
    </message>
    <message>
        <source>play music</source>
        <translation>เล่นเพลง </translation>
    </message>
    <message>
        <source>Stop playing music </source>
        <translation>หยุดเล่นเพลง </translation>
    </message>
    <message>
        <source>Pause </source>
        <translation>หยุดชั่วคราว </translation>
    </message>
    <message>
        <source>Restart playing music </source>
        <translation>เล่นเพลงต่อ </translation>
    </message>
    <message>
        <source>get video list </source>
        <translation>ดึงรายการวิดีโอ </translation>
    </message>
    <message>
        <source>play video </source>
        <translation>เล่นวิดีโอ </translation>
    </message>
    <message>
        <source>Stop playing video </source>
        <translation>หยุดเล่นวิดีโอ </translation>
    </message>
    <message>
        <source>Restart playing video</source>
        <translation>เล่นวิดีโอต่อ </translation>
    </message>
    <message>
        <source>change volume </source>
        <translation>ปรับระดับเสียง </translation>
    </message>
</context>
</TS>