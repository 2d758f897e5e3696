<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th_TH">
<context>
    <name>CompanyPage</name>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="65"/>
        <source>No more than 30 characters</source>
        <translation>ไม่เกิน 30 ตัวอักษร</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="66"/>
        <source>Invalid characters</source>
        <translation>มีอักขระที่ไม่ถูกต้อง</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="67"/>
        <source>Timeout! Please check the network connection.</source>
        <translation>หมดเวลา! โปรดตรวจสอบการเชื่อมต่อเครือข่าย</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="68"/>
        <source>Please enter the company name. Call the customer service if you forgot</source>
        <translation>โปรดป้อนชื่อบริษัท หากลืม โปรดติดต่อฝ่ายบริการลูกค้า</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="167"/>
        <source>Edit the company name</source>
        <translation>แก้ไขชื่อบริษัท</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="166"/>
        <source>Enter a company name </source>
        <translation>ป้อนชื่อบริษัท</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="192"/>
        <source>Enter company name please</source>
        <translation>โปรดป้อนชื่อบริษัท</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="227"/>
        <source>Cancel</source>
        <translation>ยกเลิก</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="235"/>
        <source>Save</source>
        <translation>บันทึก</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="248"/>
        <source>Verifying...</source>
        <translation>กำลังตรวจสอบ...</translation>
    </message>
</context>
</TS>
