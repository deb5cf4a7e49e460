# The command catalogue for people, and the plain lists that shell completion reads.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label,blank' >> orvrc
# Flag cells of a few known commands and of a report made from the settings.
$ orv rc.defaultwidth=120 rc.report.mine.columns=id rc.report.mine.description=Mine commands | sed -n '1,3p;/^_get /p;/^add /p;/^calc /p;/^count /p;/^export /p;/^mine /p;/^next /p'

Command          Category  R/W ID GC Context Filter Mods Misc Description
---------------- --------- --- -- -- ------- ------ ---- ---- ----------------------------------------------------------
_get             internal   RO                           Misc DOM Accessor
add              operation  RW                      Mods      Adds a new task
calc             misc       RO                           Misc Calculator
count            metadata   RO    GC    Ctxt   Filt           Counts matching tasks
export           migration  RO ID GC           Filt           Exports tasks in JSON format
mine             report     RO ID GC    Ctxt   Filt           Mine
next             report     RO ID GC    Ctxt   Filt           Most urgent tasks
# Without labels and blank lines: the table alone, then one newline; the indent shifts every line.
$ orv rc.verbose=nothing rc.defaultwidth=120 rc.indent.report=4 commands | sed -n '1p;$p' | cat -A
    _aliases         internal   RO                                Generates a list of all aliases, for autocompletion$
$
# Internal keywords first, reports among the built-in commands.
$ orv rc.report.mine.columns=id _commands | sed -n '1,3p;/^mine$/p;$p'
_aliases
_columns
_commands
mine
waiting
$ orv rc.report.mine.columns=id _commands | wc -l
85
# By category number, not word: metadata, report ... misc, internal; a colon in a description stays.
$ orv rc.report.mine.columns=id rc.report.mine.description='Mine: all' _zshcommands | sed -n '1,2p;8,9p;/^mine:/p;/^udas:/p;/^export:/p;/^version:/p;/^_aliases:/p;$p'
commands:metadata:Generates a list of all commands, with behavior details
count:metadata:Counts matching tasks
uuids:metadata:Shows the UUIDs of matching tasks, as a comma-separated list
active:report:Active tasks
mine:report:Mine: all
udas:config:Shows all the defined UDA details
export:migration:Exports tasks in JSON format
version:misc:Shows the Orvane version number
_aliases:internal:Generates a list of all aliases, for autocompletion purposes
_zshuuids:internal:Shows the UUIDs and descriptions of matching tasks
$ orv _zshcommands | cut -d: -f2 | uniq
metadata
report
operation
context
graphs
config
migration
misc
internal
# The built-in aliases; an override joins them in name order, and "alias." alone is an empty line.
$ orv _aliases
burndown
ghistory
history
rm
shell
$ orv rc.alias.foo=bar rc.alias.=x _aliases

burndown
foo
ghistory
history
rm
shell
# Every attribute twice, user-defined ones in their name position.
$ orv rc.uda.estimate.type=numeric _zshattributes
depends:depends
description:description
due:due
end:end
entry:entry
estimate:estimate
id:id
imask:imask
mask:mask
modified:modified
parent:parent
priority:priority
project:project
recur:recur
scheduled:scheduled
start:start
status:status
tags:tags
until:until
urgency:urgency
uuid:uuid
wait:wait
$ orv commands extra
! The 'commands' command does not allow 'extra'.
[exit 2]
