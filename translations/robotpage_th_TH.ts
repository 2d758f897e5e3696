<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="th_TH">
<context>
    <name>ContactUsPage</name>
    <message>
        <source>Contact Us</source>
        <translation>ติดต่อเรา</translation>
    </message>
    <message>
        <source>After-sales Service(Mainland China)</source>
        <translation>บริการหลังการขาย (จีนแผ่นดินใหญ่)</translation>
    </message>
    <message>
        <source>Hotline:</source>
        <translation>สายด่วน:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>อีเมล:</translation>
    </message>
    <message>
        <source>WeChat Official Account:</source>
        <translation>บัญชีทางการ WeChat:</translation>
    </message>
    <message>
        <source>After-sales Service(Excluding Mainland China)</source>
        <translation>บริการหลังการขาย (นอกจีนแผ่นดินใหญ่)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
</context>
<context>
    <name>SettingPage</name>
    <message>
        <source>Settings</source>
        <translation>การตั้งค่า</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>ภาษา</translation>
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
        <source>Version</source>
        <translation>เวอร์ชัน</translation>
    </message>
    <message>
        <source>Check for update</source>
        <translation>ตรวจสอบการอัปเดต</translation>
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
    <name>docItemPage</name>
    <message>
        <source>隐私协议</source>
        <translation>นโยบายความเป็นส่วนตัว</translation>
    </message>
    <message>
        <source>服务条款</source>
        <translation>ข้อกำหนดการให้บริการ</translation>
    </message>
    <message>
        <source>不同意</source>
        <translation>ไม่ยอมรับ</translation>
    </message>
    <message>
        <source>同意</source>
        <translation>ยอมรับ</translation>
    </message>
</context>
</TS>