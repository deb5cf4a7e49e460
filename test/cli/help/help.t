# help: an empty line, the usage rows of the public commands, then the internal ones, then the
# aliases in name order (a one-run alias among them), then the help text.
$ printf 'verbose=blank,footnote,label\n' > orvrc
$ orv rc.defaultwidth=0 rc.alias.ls=list help > out 2>/dev/null; sed -n '1,4p' out
\
Usage: orv                                                   Runs rc.default.command, if specified.
       orv <filter> active                                   Active tasks
       orv          add <mods>                               Adds a new task
$ grep -n -A1 'orv <filter> waiting ' out
67:       orv <filter> waiting                                  Waiting (hidden) tasks
68-       orv          _aliases                                 Generates a list of all aliases, for autocompletion purposes
$ sed -n '86,98p' out
       orv <filter> _zshuuids                                Shows the UUIDs and descriptions of matching tasks
\
       burndown                                              Aliased to 'burndown.weekly'
       ghistory                                              Aliased to 'ghistory.monthly'
       history                                               Aliased to 'history.monthly'
       ls                                                    Aliased to 'list'
       rm                                                    Aliased to 'delete'
       shell                                                 Aliased to 'exec orvsh'
\
Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man orv-color', 'man orv-sync'
\
The general form of commands is:
  orv [<filter>] <command> [<mods>]
# Every command has exactly one row; none begins with "_" before the last public one.
$ grep -c '^       orv ' out
{{8[0-9]}}
$ sed -n '/_aliases/,/_zshuuids/p' out | grep -vc '^       orv  *\(<filter> \)\?_'
0
[exit 1]
$ tail -4 out
\
Many characters have special meaning to the shell, including:
  $ ! ' " ( ) ; \ ` * ? { } [ ] < > | & % # ~
\
# Cells wrap inside their columns on a narrow terminal; the help text is never reflowed.
$ orv rc.defaultwidth=60 help 2>/dev/null | sed -n '/_zshuuids/,/Documentation/p'
       orv <filter> _zshuuids    Shows the UUIDs and
                                 descriptions of matching
                                 tasks
\
       burndown                  Aliased to
                                 'burndown.weekly'
       ghistory                  Aliased to
                                 'ghistory.monthly'
       history                   Aliased to
                                 'history.monthly'
       rm                        Aliased to 'delete'
       shell                     Aliased to 'exec orvsh'
\
Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man orv-color', 'man orv-sync'
