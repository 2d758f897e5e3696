<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LocalDb</name>
    <message>
        <location filename="../ui/common/LocalDb.js" line="254"/>
        <source>Hello, $name$. Welcome to here!</source>
        <translation>您好，$name$。欢迎光临！</translation>
    </message>
</context>
</TS>
