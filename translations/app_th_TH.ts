<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th_TH">
<context>
    <name>InstallationSettings</name>
    <message>
        <location filename="../app/InstallationSettings.cpp" line="63"/>
        <source>The setting [%1] %2 is missing in %3. Ask your administrator to add it.</source>
        <translation>ไม่พบการตั้งค่า [%1] %2 ใน %3 โปรดติดต่อผู้ดูแลระบบเพื่อเพิ่มการตั้งค่านี้</translation>
    </message>
</context>
</TS>
