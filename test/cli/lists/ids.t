# The id and uuid lists: which tasks each takes, in what order, with what separators, and no
# header before any of them.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=header,footnote' >> orvrc
# Nothing matching: a lone newline, or nothing at all for the zsh forms.
$ orv ids | od -c | head -1
0000000  \n
$ orv _ids | od -c | head -1
0000000  \n
$ orv _zshids | wc -c
0
$ orv uuids | od -c | head -1
0000000  \n
$ orv _uuids | od -c | head -1
0000000  \n
$ orv _zshuuids | wc -c
0
$ for i in 1 2 3 4 5 6 7 8; do printf '[description:"t%s" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-00000000000%s"]\n' $i $((9 - i)); done > data/pending.data
$ printf '%s\n' '[description:"a:b:c" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000009"]' >> data/pending.data
$ printf '%s\n' '[description:"done" end:"1781438400" entry:"1781438400" status:"completed" uuid:"00000000-0000-4000-8000-00000000000a"]' > data/completed.data
$ orv 1-3 5 7-8 ids
1-3 5 7-8
$ orv 4 ids
4
$ orv 4,5 ids
4-5
$ orv 3,1 _ids
1
3
$ orv /nothing/ ids
$ orv 9 _zshids
9:a,b,c
# The zsh lines follow the file order; the others are sorted.
$ orv 3,1 _zshids
1:t1
3:t3
$ orv 3,1 _zshuuids
00000000-0000-4000-8000-000000000008:t1
00000000-0000-4000-8000-000000000006:t3
$ orv 3,1 uuids
00000000-0000-4000-8000-000000000006 00000000-0000-4000-8000-000000000008
$ orv 3,1 _uuids
00000000-0000-4000-8000-000000000006
00000000-0000-4000-8000-000000000008
# The uuid lists take completed tasks too; ids only tasks with a working id.
$ orv /done/ uuids
00000000-0000-4000-8000-00000000000a
$ orv /done/ ids
$ orv /done/ _zshuuids
00000000-0000-4000-8000-00000000000a:done
# With gc off, a completed task left in pending.data keeps its id: ids lists it, _ids and
# _zshids do not.
$ printf '%s\n' '[description:"finished" end:"1781438400" entry:"1781438400" status:"completed" uuid:"00000000-0000-4000-8000-00000000000b"]' >> data/pending.data
$ orv rc.gc=off /finished/ ids
10
! Configuration override rc.gc:off
$ orv rc.gc=off /finished/ _ids
$ orv rc.gc=off /finished/ _zshids
# An active context narrows _zshuuids only.
$ printf '%s\n' 'context=one' 'context.one=description:t1' >> orvrc
$ orv _zshuuids
00000000-0000-4000-8000-000000000008:t1
$ orv _uuids | wc -l
11
$ orv ids
1-9
# No header, not even the notice of an alternate rc file.
$ cp orvrc other.rc
$ for c in ids _ids _zshids uuids _uuids _zshuuids; do orv rc:other.rc 2 $c; done
2
2
2:t2
00000000-0000-4000-8000-000000000007
00000000-0000-4000-8000-000000000007
00000000-0000-4000-8000-000000000007:t2
$ orv rc:other.rc 2 count 2>&1 | grep -c 'alternate .orvrc'
1
