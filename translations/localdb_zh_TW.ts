<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>LocalDb</name>
    <message>
        <location filename="../ui/common/LocalDb.js" line="254"/>
        <source>Hello, $name$. Welcome to here!</source>
        <translation>您好，$name$。歡迎光臨！</translation>
    </message>
</context>
</TS>
