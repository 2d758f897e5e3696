<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th_TH">
<context>
    <name>CloudConnectionPolicy</name>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="51"/>
        <source>Invalid address: %1</source>
        <translation>ที่อยู่ไม่ถูกต้อง: %1</translation>
    </message>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="58"/>
        <source>Refused plain http to %1: only https is allowed outside this computer</source>
        <translation>ปฏิเสธ http แบบไม่เข้ารหัสไปยัง %1: นอกเครื่องนี้อนุญาตเฉพาะ https</translation>
    </message>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="61"/>
        <source>Refused address %1: only https and http are fetched</source>
        <translation>ปฏิเสธที่อยู่ %1: ดาวน์โหลดได้เฉพาะ https และ http</translation>
    </message>
</context>
</TS>
