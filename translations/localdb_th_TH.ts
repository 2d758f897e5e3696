<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th_TH">
<context>
    <name>LocalDb</name>
    <message>
        <location filename="../ui/common/LocalDb.js" line="254"/>
        <source>Hello, $name$. Welcome to here!</source>
        <translation>สวัสดีคุณ $name$ ยินดีต้อนรับ!</translation>
    </message>
</context>
</TS>
