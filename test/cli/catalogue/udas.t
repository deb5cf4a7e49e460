# The catalogue of user-defined attributes, their usage, and the orphans stored tasks carry.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label,blank' >> orvrc
# The built-in defaults declare priority only; no tasks, no orphan table.
$ orv udas

Name     Type   Label    Allowed Values Default Usage Count
-------- ------ -------- -------------- ------- -----------
priority string Priority H,M,L,                 0

1 UDA defined
$ orv rc.uda.size.type=numeric udas

Name     Type    Label    Allowed Values Default Usage Count
-------- ------- -------- -------------- ------- -----------
priority string  Priority H,M,L,                 0
size     numeric size                            0

2 UDAs defined
$ orv rc.uda.size.type=numeric rc.uda.size.label=Size rc.uda.size.default=1 udas | sed -n 5p
size     numeric Size                    1       0
$ orv _udas
priority
$ orv rc.uda.size.type=numeric _udas
priority
size
# Tasks in both files; estimate and shade have no declaration. An empty priority still counts.
$ printf '%s\n' '[description:"one" entry:"1781438400" estimate:"3" priority:"H" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"two" entry:"1781438400" estimate:"5" shade:"red" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' > data/pending.data
$ printf '%s\n' '[annotation_1781438400:"note" description:"three" end:"1781438400" entry:"1781438400" priority:"" shade:"blue" status:"completed" uuid:"00000000-0000-4000-8000-000000000003"]' > data/completed.data
$ cp data/pending.data pending.before && cp data/completed.data completed.before
$ orv udas

Name     Type   Label    Allowed Values Default Usage Count
-------- ------ -------- -------------- ------- -----------
priority string Priority H,M,L,                 2

1 UDA defined

Orphan UDA Usage Count
---------- -----------
estimate   2
shade      2

2 Orphan UDAs
# Declaring shade leaves one orphan name: the singular line.
$ orv rc.uda.shade.type=string udas

Name     Type   Label    Allowed Values Default Usage Count
-------- ------ -------- -------------- ------- -----------
priority string Priority H,M,L,                 2
shade    string shade                           2

2 UDAs defined

Orphan UDA Usage Count
---------- -----------
estimate   2

1 Orphan UDA
# Nothing is written back.
$ cmp data/pending.data pending.before && cmp data/completed.data completed.before
$ orv udas priority
! The 'udas' command does not allow 'priority'.
[exit 2]
